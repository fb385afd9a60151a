// A picture for the desktop's icon protocols: straight (not premultiplied)
// ARGB32 pixels, rows top-down, width * height of them. Any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct IconPixmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    bool empty() const { return width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height; }
    bool operator==(const IconPixmap&) const = default;
};

}  // namespace platform
