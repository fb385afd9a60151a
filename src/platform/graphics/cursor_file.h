// Reader of Windows cursor and icon files: .cur/.ico (an icon directory of
// DIB or PNG images; a .cur entry carries the hotspot) and animated .ani
// (RIFF "ACON": frames, display rates in 1/60 s, step sequence). Every
// length and offset is checked; bad input gives nullopt. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/surface.h"

namespace platform {

struct CursorImage {
    Surface image;  // premultiplied ARGB32
    int hotspot_x = 0;
    int hotspot_y = 0;
};

struct CursorAnimation {
    std::vector<CursorImage> frames;
    // One entry per step: the frame shown and for how long (1/60 s units).
    std::vector<int> step_frames;
    std::vector<int> step_jiffies;
};

// The best image of a .cur or .ico file: the largest, then the deepest.
std::optional<CursorImage> read_icon_file(std::span<const uint8_t> bytes);

// A .cur/.ico gives one frame and one step; an .ani gives all its frames.
std::optional<CursorAnimation> read_cursor_file(std::span<const uint8_t> bytes);

}  // namespace platform
