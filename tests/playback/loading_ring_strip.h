// The main window's loading strip in shape, for the seek bar's tests and
// benchmark: 40 frames of 40 x 30, 1 pixel apart, each a translucent ring of
// its own colour in its middle with see-through corners.
#pragma once

#include "framework/image.h"

#include <string>

inline std::string loading_ring_strip() {
    constexpr int frames = 40, side = 40, rows = 30;
    Image strip(frames * (side + 1) - 1, rows);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < side; ++x) {
                const int dx = x - side / 2, dy = y - rows / 2, d2 = dx * dx + dy * dy;
                if (d2 >= 64 && d2 <= 196) strip.set_straight_pixel(f * (side + 1) + x, y, 0xA0FFFFFF - f * 0x10203);
            }
    return image_to_bytes(&strip);
}
