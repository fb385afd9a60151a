// A copy of part of a window's composed buffer, for golden pictures of controls.
#pragma once

#include "framework/skin_window.h"
#include "platform/graphics/blit.h"

inline platform::Surface window_part(SkinWindow& window, const Rect& part) {
    platform::Surface picture(part.w, part.h);
    platform::copy_pixels(picture, 0, 0, part.w, part.h, *window.composed_buffer().surface, part.x, part.y);
    return picture;
}
