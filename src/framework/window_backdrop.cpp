#include "framework/window_backdrop.h"

#include "platform/graphics/blit.h"

#include <algorithm>
#include <array>

using platform::PixelRect;
using platform::Surface;

std::optional<int32_t> flat_band_width(const Surface& chrome) {
    const int32_t w = chrome.width(), h = chrome.height();
    if (chrome.empty()) return std::nullopt;
    const int32_t widest = std::min(w, h) / 4;
    const uint32_t centre = chrome.pixel(w / 2, h / 2);
    int32_t band = 0;
    for (int32_t y = 0; y < h; ++y) {
        const int32_t from_top_or_bottom = std::min(y, h - 1 - y);
        const uint32_t* row = chrome.row(y);
        // Pixels nearer an edge than the band found so far cannot widen it.
        for (int32_t x = band; from_top_or_bottom >= band && x < w - band; ++x) {
            if (row[x] == centre) continue;
            band = std::min({from_top_or_bottom, x, w - 1 - x}) + 1;
            if (band > widest) return std::nullopt;
        }
    }
    return band;
}

namespace {

Surface cut_out(const Surface& from, const PixelRect& r) {
    Surface part(r.w, r.h);
    platform::copy_pixels(part, 0, 0, r.w, r.h, from, r.x, r.y);
    return part;
}

}  // namespace

void WindowBackdrop::keep(const Surface& chrome) {
    clear();
    width_ = chrome.width();
    height_ = chrome.height();
    const std::optional<int32_t> band = flat_band_width(chrome);
    if (!band) {
        whole_ = chrome;
        return;
    }
    band_ = *band;
    colour_ = chrome.pixel(width_ / 2, height_ / 2);
    const int32_t w = width_, h = height_, b = band_;
    top_ = cut_out(chrome, {0, 0, w, b});
    bottom_ = cut_out(chrome, {0, h - b, w, b});
    left_ = cut_out(chrome, {0, b, b, h - 2 * b});
    right_ = cut_out(chrome, {w - b, b, b, h - 2 * b});
}

void WindowBackdrop::clear() { *this = WindowBackdrop{}; }

PixelRect WindowBackdrop::interior() const { return {band_, band_, width_ - 2 * band_, height_ - 2 * band_}; }

void WindowBackdrop::restore(Surface& to, const PixelRect& area) const {
    if (empty()) return;
    if (!whole_.empty()) {
        platform::copy_pixels(to, area.x, area.y, area.w, area.h, whole_, area.x, area.y);
        return;
    }
    const int32_t w = width_, h = height_, b = band_;
    const std::array<std::pair<PixelRect, const Surface*>, 4> strips = {{
        {{0, 0, w, b}, &top_},
        {{0, h - b, w, b}, &bottom_},
        {{0, b, b, h - 2 * b}, &left_},
        {{w - b, b, b, h - 2 * b}, &right_},
    }};
    for (const auto& [place, strip] : strips) {
        const PixelRect part = platform::intersect(area, place);
        if (!part.empty())
            platform::copy_pixels(to, part.x, part.y, part.w, part.h, *strip, part.x - place.x, part.y - place.y);
    }
    platform::fill_pixels(to, platform::intersect(area, interior()), colour_);
}

std::optional<uint32_t> WindowBackdrop::colour_over(const PixelRect& area) const {
    if (empty() || !whole_.empty() || area.empty()) return std::nullopt;
    if (platform::intersect(area, interior()) != area) return std::nullopt;
    return colour_;
}

uint32_t WindowBackdrop::pixel(int32_t x, int32_t y) const {
    if (!whole_.empty()) return whole_.pixel(x, y);
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const int32_t w = width_, h = height_, b = band_;
    if (y < b) return top_.pixel(x, y);
    if (y >= h - b) return bottom_.pixel(x, y - (h - b));
    if (x < b) return left_.pixel(x, y - b);
    if (x >= w - b) return right_.pixel(x - (w - b), y - b);
    return colour_;
}

size_t WindowBackdrop::kept_bytes() const {
    size_t pixels = 0;
    for (const Surface* s : {&top_, &bottom_, &left_, &right_, &whole_})
        pixels += static_cast<size_t>(s->width()) * static_cast<size_t>(s->height());
    return pixels * sizeof(uint32_t);
}
