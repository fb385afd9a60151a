#include "platform/graphics/blit.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/cairo_wrap.h"

namespace platform {
namespace {

// Runs a Cairo transfer from s (in src) to d (in dst) under the blit clip.
template <typename Paint>
bool cairo_transfer(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s,
                    Paint paint) {
    if (d.empty() || s.empty() || src.empty()) return false;
    const PixelRect area = intersect(dst.writable_area(), d);
    if (area.empty()) return true;
    auto target = wrap_surface(dst);
    auto source = wrap_surface(src);
    CairoPtr cr(cairo_create(target.get()));
    cairo_rectangle(cr.get(), area.x, area.y, area.w, area.h);
    cairo_clip(cr.get());
    cairo_translate(cr.get(), d.x, d.y);
    cairo_scale(cr.get(), static_cast<double>(d.w) / s.w, static_cast<double>(d.h) / s.h);
    cairo_set_source_surface(cr.get(), source.get(), -s.x, -s.y);
    cairo_pattern_t* pattern = cairo_get_source(cr.get());
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // Only the source rectangle's pixels take part, as with a DC transfer.
    cairo_rectangle(cr.get(), 0, 0, s.w, s.h);
    cairo_clip(cr.get());
    paint(cr.get());
    return true;
}

}  // namespace

bool copy_pixels(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
    if (w <= 0 || h <= 0) return false;
    // Clip source and destination together so the offset stays the same.
    PixelRect d = intersect(dst.writable_area(), {dx, dy, w, h});
    PixelRect s = intersect(src.bounds(), {sx + (d.x - dx), sy + (d.y - dy), d.w, d.h});
    d = {dx + (s.x - sx), dy + (s.y - sy), s.w, s.h};
    if (s.empty()) return true;
    // A copy within one surface (scrolling) walks rows away from the overlap.
    const bool upwards = &dst == &src && d.y > s.y;
    for (int i = 0; i < s.h; ++i) {
        const int y = upwards ? s.h - 1 - i : i;
        std::memmove(dst.row(d.y + y) + d.x, src.row(s.y + y) + s.x, static_cast<size_t>(s.w) * 4);
    }
    return true;
}

bool stretch_pixels(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s) {
    if (d.w == s.w && d.h == s.h) return copy_pixels(dst, d.x, d.y, d.w, d.h, src, s.x, s.y);
    return cairo_transfer(dst, d, src, s, [](cairo_t* cr) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    });
}

bool alpha_blend(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s,
                 uint8_t constant_alpha, BlendAlpha mode) {
    if (d.w == s.w && d.h == s.h && constant_alpha == 255 && mode == BlendAlpha::PerPixel) {
        // The common composition step: one unscaled, pixel-aligned OVER.
        if (d.empty() || src.empty()) return false;
        const PixelRect from = intersect(src.bounds(), s);
        const PixelRect area = intersect(dst.writable_area(), {d.x + (from.x - s.x), d.y + (from.y - s.y), from.w, from.h});
        if (area.empty()) return true;
        auto target = wrap_surface(dst);
        auto source = wrap_surface(src);
        CairoPtr cr(cairo_create(target.get()));
        cairo_set_source_surface(cr.get(), source.get(), d.x - s.x, d.y - s.y);
        cairo_rectangle(cr.get(), area.x, area.y, area.w, area.h);
        cairo_fill(cr.get());
        return true;
    }
    return cairo_transfer(dst, d, src, s, [&](cairo_t* cr) {
        cairo_set_operator(cr, mode == BlendAlpha::PerPixel ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
        if (constant_alpha == 255) {
            cairo_paint(cr);
        } else {
            cairo_paint_with_alpha(cr, constant_alpha / 255.0);
        }
    });
}

bool transparent_blit(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s,
                      uint32_t key_rgb) {
    if (d.empty() || s.empty() || src.empty()) return false;
    const PixelRect area = intersect(dst.writable_area(), d);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int sy = s.y + static_cast<int>(static_cast<long>(y - d.y) * s.h / d.h);
        for (int x = area.x; x < area.x + area.w; ++x) {
            const int sx = s.x + static_cast<int>(static_cast<long>(x - d.x) * s.w / d.w);
            if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
            const uint32_t p = src.row(sy)[sx];
            if ((p & 0xFFFFFF) == (key_rgb & 0xFFFFFF)) continue;
            dst.row(y)[x] = p;
        }
    }
    return true;
}

void invert_pixels(Surface& dst, const PixelRect& r) {
    const PixelRect area = intersect(dst.writable_area(), r);
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* row = dst.row(y);
        for (int x = area.x; x < area.x + area.w; ++x) {
            const uint32_t a = row[x] >> 24;
            // Premultiplied inversion keeps every channel within the alpha.
            const uint32_t r8 = a - ((row[x] >> 16) & 255), g8 = a - ((row[x] >> 8) & 255),
                           b8 = a - (row[x] & 255);
            row[x] = (a << 24) | (r8 << 16) | (g8 << 8) | b8;
        }
    }
}

}  // namespace platform
