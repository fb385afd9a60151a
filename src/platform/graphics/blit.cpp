#include "platform/graphics/blit.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/graphics/cairo_wrap.h"

namespace platform {
namespace {

// Premultiplied OVER of one row, rounded as Cairo rounds: d = s + d * (255 - sa) / 255.
void over_row_plain(uint32_t* d, const uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t p = s[i], q = d[i];
        const uint32_t ia = 255 - (p >> 24);
        uint32_t rb = (q & 0x00FF00FFu) * ia + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t ag = ((q >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
        ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        d[i] = p + rb + ag;
    }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) __m256i over_eight(__m256i src, __m256i dst) {
    const __m256i low_bytes = _mm256_set1_epi32(0x00FF00FF);
    const __m256i half = _mm256_set1_epi16(0x80);
    __m256i ia = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(src, 24));
    ia = _mm256_or_si256(ia, _mm256_slli_epi32(ia, 16));
    __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(dst, low_bytes), ia), half);
    rb = _mm256_srli_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), 8);
    __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(dst, 8), low_bytes), ia), half);
    ag = _mm256_andnot_si256(low_bytes, _mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)));
    return _mm256_add_epi8(src, _mm256_or_si256(rb, ag));
}

// The same, eight pixels at a time; runs of opaque pixels are stored and
// runs of transparent ones skipped without reading the destination.
__attribute__((target("avx2"))) void over_row_avx2(uint32_t* d, const uint32_t* s, int n) {
    const __m256i alpha_bits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, alpha_bits), alpha_bits)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), src);
            continue;
        }
        if (_mm256_testz_si256(src, src)) continue;
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), over_eight(src, dst));
    }
    if (i == n) return;
    // The last one to seven pixels, through a mask.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), mask);
    const __m256i dst = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), mask, over_eight(src, dst));
}

__attribute__((target("avx2"))) void fill_row_avx2(uint32_t* d, uint32_t colour, int n) {
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(colour));
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), eight);
    if (i == n) return;
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), mask, eight);
}
#endif

bool has_avx2() {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

void over_row(uint32_t* d, const uint32_t* s, int n) {
#if defined(__x86_64__)
    if (has_avx2()) return over_row_avx2(d, s, n);
#endif
    over_row_plain(d, s, n);
}

}  // namespace

void fill_row(uint32_t* row, uint32_t colour, int n) {
#if defined(__x86_64__)
    if (has_avx2()) return fill_row_avx2(row, colour, n);
#endif
    std::fill_n(row, std::max(n, 0), colour);
}

void over_solid_row(uint32_t* row, uint32_t premultiplied, int n) {
    // OVER stores an opaque colour as it is.
    if (premultiplied >> 24 == 255) return fill_row(row, premultiplied, n);
    constexpr int chunk = 64;
    uint32_t colour[chunk];
    std::fill_n(colour, std::min(n, chunk), premultiplied);
    for (int i = 0; i < n; i += chunk) over_row(row + i, colour, std::min(chunk, n - i));
}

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
        const int sx = area.x - (d.x - s.x), sy = area.y - (d.y - s.y);
        for (int y = 0; y < area.h; ++y) over_row(dst.row(area.y + y) + area.x, src.row(sy + y) + sx, area.w);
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

void fill_pixels(Surface& dst, const PixelRect& r, uint32_t colour) {
    const PixelRect area = intersect(dst.writable_area(), r);
    for (int y = area.y; y < area.y + area.h; ++y) fill_row(dst.row(y) + area.x, colour, area.w);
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
