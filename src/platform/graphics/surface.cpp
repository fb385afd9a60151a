#include "platform/graphics/surface.h"

#include <algorithm>

namespace platform {

Surface::Surface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, 0u) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return row(y)[x];
}

void Surface::set_pixel(int x, int y, uint32_t premultiplied_argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    row(y)[x] = premultiplied_argb;
}

void Surface::clear(uint32_t premultiplied_argb) {
    std::fill(pixels_.begin(), pixels_.end(), premultiplied_argb);
}

}  // namespace platform
