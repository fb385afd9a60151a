// A premultiplied ARGB32 pixel buffer: back buffers, pictures, snapshots.
// Rows run top-down, stride is width * 4 bytes, so the drawing backend can
// wrap the pixels in place. Any size, 0 x 0 included. Not thread-safe: one
// thread draws into a surface at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/graphics/geometry.h"

namespace platform {

class Surface {
public:
    Surface() = default;
    // Transparent black; negative sizes count as 0. The pixels come zeroed
    // from the allocator: a large surface's memory is touched only when drawn.
    Surface(int width, int height);
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    int stride_bytes() const { return width_ * 4; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    PixelRect bounds() const { return {0, 0, width_, height_}; }

    uint32_t* data() { return pixels_.get(); }
    const uint32_t* data() const { return pixels_.get(); }
    uint32_t* row(int y) { return pixels_.get() + static_cast<size_t>(y) * width_; }
    const uint32_t* row(int y) const { return pixels_.get() + static_cast<size_t>(y) * width_; }

    // Premultiplied pixel as stored; 0 outside the surface.
    uint32_t pixel(int x, int y) const;
    void set_pixel(int x, int y, uint32_t premultiplied_argb);
    // Straight (non-premultiplied) ARGB, the form pictures report colours in.
    uint32_t straight_pixel(int x, int y) const;
    void set_straight_pixel(int x, int y, uint32_t argb);

    void clear(uint32_t premultiplied_argb = 0);

    // The clip of pixel transfers (copy, alpha_blend, ...) INTO this surface,
    // like a device-context clip region. Vector drawing ignores it.
    void set_blit_clip(std::optional<PixelRect> clip) { blit_clip_ = clip; }
    const std::optional<PixelRect>& blit_clip() const { return blit_clip_; }
    // The area transfers may write: the surface bounds within the blit clip.
    PixelRect writable_area() const;

private:
    int width_ = 0;
    int height_ = 0;
    struct FreePixels {
        size_t bytes;  // how the pixels were allocated depends on their size
        void operator()(uint32_t* pixels) const;
    };
    size_t count() const { return static_cast<size_t>(width_) * height_; }

    std::unique_ptr<uint32_t[], FreePixels> pixels_;
    std::optional<PixelRect> blit_clip_;
};

uint32_t premultiply(uint32_t straight_argb);
uint32_t unpremultiply(uint32_t premultiplied_argb);

}  // namespace platform
