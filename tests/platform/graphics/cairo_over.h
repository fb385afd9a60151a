// Cairo's own OVER of a picture at (x, y), under an optional clip: the
// reference the program's faster blends are held to.
#pragma once

#include "platform/graphics/cairo_wrap.h"
#include "platform/graphics/surface.h"

#include <optional>

namespace platform {

inline void cairo_over(Surface& target, const Surface& picture, double x, double y,
                       std::optional<RectF> clip = std::nullopt) {
    auto to = wrap_surface(target);
    auto from = wrap_surface(picture);
    CairoPtr cr(cairo_create(to.get()));
    if (clip) {
        cairo_rectangle(cr.get(), clip->x, clip->y, clip->w, clip->h);
        cairo_clip(cr.get());
    }
    cairo_set_source_surface(cr.get(), from.get(), x, y);
    cairo_paint(cr.get());
    cairo_surface_flush(to.get());
}

}  // namespace platform
