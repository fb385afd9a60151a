#include "platform/graphics/surface.h"

#include "platform/memory_pages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const long right = std::min(static_cast<long>(a.x) + a.w, static_cast<long>(b.x) + b.w);
    const long bottom = std::min(static_cast<long>(a.y) + a.h, static_cast<long>(b.y) + b.h);
    if (right <= left || bottom <= top) return {};
    return {left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

uint32_t premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 255) << 16) | (scale((argb >> 8) & 255) << 8) |
           scale(argb & 255);
}

uint32_t unpremultiply(uint32_t pm) {
    const uint32_t a = pm >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : pm;
    auto scale = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (scale((pm >> 16) & 255) << 16) | (scale((pm >> 8) & 255) << 8) |
           scale(pm & 255);
}

namespace {

constexpr size_t huge_page_bytes = size_t{2} << 20;

// Whole pages only: a huge page past the end would make the whole 2 MiB resident.
size_t mapped_size(size_t bytes) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Whole-window buffers are written in full as soon as they are made, and
// each fresh 4 KiB page costs a fault: a 2.5 MB buffer took 8-20 ms of the
// way to the first window. Such buffers start on a huge-page boundary and
// ask for huge pages, which fault in 2 MiB at a time, and the pages no huge
// one covers (the tail past the last 2 MiB line; all of them where huge
// pages are off) are backed in one request. Smaller ones stay on the heap,
// where memory is mostly reused. Zeroed either way.
uint32_t* allocate_pixels(size_t bytes) {
    if (bytes < huge_page_bytes) return static_cast<uint32_t*>(std::calloc(bytes, 1));
    const size_t size = mapped_size(bytes);
    void* mapped = mmap(nullptr, size + huge_page_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + huge_page_bytes - 1) & ~(huge_page_bytes - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const uintptr_t slack = start + huge_page_bytes - aligned; slack > 0)
        munmap(reinterpret_cast<void*>(aligned + size), slack);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // a hint: without huge pages, small ones
    back_pages_now(reinterpret_cast<void*>(aligned), size);
    return reinterpret_cast<uint32_t*>(aligned);
}

}  // namespace

void Surface::FreePixels::operator()(uint32_t* pixels) const {
    if (bytes < huge_page_bytes)
        std::free(pixels);
    else
        munmap(pixels, mapped_size(bytes));
}

Surface::Surface(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    if (count() == 0) return;
    const size_t bytes = count() * sizeof(uint32_t);
    pixels_ = {allocate_pixels(bytes), FreePixels{bytes}};
    if (!pixels_) throw std::bad_alloc();
}

Surface::Surface(const Surface& other) : width_(other.width_), height_(other.height_), blit_clip_(other.blit_clip_) {
    if (count() == 0) return;
    const size_t bytes = count() * sizeof(uint32_t);
    pixels_ = {allocate_pixels(bytes), FreePixels{bytes}};
    if (!pixels_) throw std::bad_alloc();
    std::memcpy(pixels_.get(), other.pixels_.get(), bytes);
}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) *this = Surface(other);
    return *this;
}

Surface::Surface(Surface&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)), blit_clip_(std::move(other.blit_clip_)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    pixels_ = std::move(other.pixels_);
    blit_clip_ = std::move(other.blit_clip_);
    return *this;
}

uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return row(y)[x];
}

void Surface::set_pixel(int x, int y, uint32_t premultiplied_argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    row(y)[x] = premultiplied_argb;
}

uint32_t Surface::straight_pixel(int x, int y) const { return unpremultiply(pixel(x, y)); }

void Surface::set_straight_pixel(int x, int y, uint32_t argb) { set_pixel(x, y, premultiply(argb)); }

void Surface::clear(uint32_t premultiplied_argb) {
    if (count() == 0) return;
    if (premultiplied_argb == 0)
        std::memset(pixels_.get(), 0, count() * sizeof(uint32_t));
    else
        std::fill(pixels_.get(), pixels_.get() + count(), premultiplied_argb);
}

PixelRect Surface::writable_area() const {
    return blit_clip_ ? intersect(bounds(), *blit_clip_) : bounds();
}

}  // namespace platform
