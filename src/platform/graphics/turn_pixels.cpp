#include <cmath>
#include <cstdint>

#include "platform/graphics/blit.h"

namespace platform {
namespace {

// Premultiplied pixels weighted in pairs of channels (0x00AA00GG, 0x00RR00BB),
// weights in 1/256 adding up to 256: the four corners of a bilinear sample.
uint32_t mix4(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wa, uint32_t wb, uint32_t wc, uint32_t wd) {
    constexpr uint32_t even = 0x00FF00FF;
    const uint32_t low = ((a & even) * wa + (b & even) * wb + (c & even) * wc + (d & even) * wd + 0x00800080) >> 8;
    const uint32_t high = (((a >> 8) & even) * wa + ((b >> 8) & even) * wb + ((c >> 8) & even) * wc +
                           ((d >> 8) & even) * wd + 0x00800080) >> 8;
    return (low & even) | ((high & even) << 8);
}

}  // namespace

bool turn_pixels(Surface& dst, const Surface& src, double degrees) {
    if (dst.width() != src.width() || dst.height() != src.height()) return false;
    const int w = src.width(), h = src.height();
    const double radians = degrees * M_PI / 180.0, c = std::cos(radians), s = std::sin(radians);
    const double cx = w / 2.0, cy = h / 2.0;
    const uint32_t* pixels = src.data();
    auto texel = [&](int x, int y) -> uint32_t {
        return x >= 0 && y >= 0 && x < w && y < h ? pixels[static_cast<size_t>(y) * w + x] : 0;
    };
    // Destination pixel centre d: the source point is c + R(-angle)(d - c), in
    // 16.16 fixed point, moved by whole steps along a row.
    constexpr double one = 65536.0;
    const auto step_u = static_cast<int64_t>(std::lround(c * one)), step_v = static_cast<int64_t>(std::lround(-s * one));
    for (int y = 0; y < h; ++y) {
        const double py = y + 0.5 - cy, px = 0.5 - cx;
        // Texel centres lie at i + 0.5: the sample point less a half.
        auto u = static_cast<int64_t>(std::lround((cx + px * c + py * s - 0.5) * one));
        auto v = static_cast<int64_t>(std::lround((cy - px * s + py * c - 0.5) * one));
        uint32_t* out = dst.row(y);
        for (int x = 0; x < w; ++x, u += step_u, v += step_v) {
            const auto ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
            if (ix < -1 || iy < -1 || ix >= w || iy >= h) {
                out[x] = 0;
                continue;
            }
            const auto fx = static_cast<uint32_t>((u >> 8) & 0xFF), fy = static_cast<uint32_t>((v >> 8) & 0xFF);
            const uint32_t gx = 256 - fx, gy = 256 - fy;
            uint32_t a, b, e, f;
            if (static_cast<unsigned>(ix) < static_cast<unsigned>(w - 1) &&
                static_cast<unsigned>(iy) < static_cast<unsigned>(h - 1)) {
                const uint32_t* top = pixels + static_cast<size_t>(iy) * w + ix;
                a = top[0], b = top[1], e = top[w], f = top[w + 1];
            } else {
                a = texel(ix, iy), b = texel(ix + 1, iy), e = texel(ix, iy + 1), f = texel(ix + 1, iy + 1);
            }
            const uint32_t wb = fx * gy >> 8, wc = gx * fy >> 8, wd = fx * fy >> 8;
            out[x] = mix4(a, b, e, f, 256 - wb - wc - wd, wb, wc, wd);
        }
    }
    return true;
}

}  // namespace platform
