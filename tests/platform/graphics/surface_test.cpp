#include "platform/graphics/blit.h"
#include "platform/graphics/cairo_over.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/surface.h"

#include <gtest/gtest.h>

#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

Surface filled(int w, int h, uint32_t pm) {
    Surface s(w, h);
    s.clear(pm);
    return s;
}

// A disc of smooth colours inside a clear square, like the turning cover's.
Surface colour_disc(int size) {
    Surface disc(size, size);
    const double r = size / 2.0 - 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            if (dx * dx + dy * dy < r * r)
                disc.set_pixel(x, y, 0xFF000000u | (x * 255 / size) << 16 | (y * 255 / size) << 8 | 0x40);
        }
    return disc;
}

TEST(TurnPixels, MatchesTheTurnedDrawingToAStepOrTwo) {
    const Surface disc = colour_disc(60);
    for (const double degrees : {1.0, 30.0, 90.0, 200.0, 359.0}) {
        SCOPED_TRACE(degrees);
        Surface turned(60, 60), drawn(60, 60);
        ASSERT_TRUE(turn_pixels(turned, disc, degrees));
        Graphics g(drawn);
        g.translate(30, 30);
        g.rotate(static_cast<float>(degrees));
        g.translate(-30, -30);
        g.draw_image(disc, RectF{0, 0, 60, 60});
        g.flush();
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                for (int shift : {0, 8, 16, 24})
                    ASSERT_NEAR(static_cast<int>(turned.pixel(x, y) >> shift & 255),
                                static_cast<int>(drawn.pixel(x, y) >> shift & 255), 3)
                        << x << "," << y << " channel " << shift;
    }
    Surface other(50, 60);
    EXPECT_FALSE(turn_pixels(other, disc, 10));
}

TEST(Surface, PremultiplyRoundTripsOpaqueAndHalfAlpha) {
    EXPECT_EQ(premultiply(0xFF102030), 0xFF102030u);
    EXPECT_EQ(premultiply(0x00FFFFFF), 0u);
    EXPECT_EQ(premultiply(0x80FF0000), 0x80800000u);
    EXPECT_EQ(unpremultiply(0x80800000), 0x80FF0000u);
    Surface s(2, 2);
    s.set_straight_pixel(1, 1, 0x80FF0000);
    EXPECT_EQ(s.pixel(1, 1), 0x80800000u);
    EXPECT_EQ(s.straight_pixel(1, 1), 0x80FF0000u);
    EXPECT_EQ(s.straight_pixel(5, 5), 0u);
}

TEST(Surface, ZeroAndNegativeSizesAreEmpty) {
    EXPECT_TRUE(Surface(0, 5).empty());
    EXPECT_TRUE(Surface(-3, 5).empty());
    EXPECT_EQ(Surface(-3, 5).width(), 0);
}

// Sizes about the 2 MiB line, where buffers leave the heap for mappings of
// their own: each starts zeroed, takes writes to its last pixel, copies
// (also moved and assigned) and goes without a fault the sanitizers see.
TEST(Surface, SmallAndWholeWindowSizesStartClearAndCopy) {
    struct Case {
        int w, h;
        bool on_huge_page_boundary;
    };
    for (const Case c : {Case{64, 64, false}, Case{1024, 511, false}, Case{1024, 512, true}, Case{1001, 641, true},
                         Case{4000, 3000, true}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Surface s(c.w, c.h);
        ASSERT_EQ(s.width(), c.w);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(s.data()) % (uintptr_t{2} << 20) == 0, c.on_huge_page_boundary);
        for (int y : {0, c.h / 2, c.h - 1})
            for (int x : {0, c.w / 2, c.w - 1}) EXPECT_EQ(s.pixel(x, y), 0u);
        s.set_pixel(c.w - 1, c.h - 1, 0xFF112233);
        s.set_pixel(0, 0, 0x80402010);
        Surface copy(s);
        EXPECT_EQ(copy.pixel(c.w - 1, c.h - 1), 0xFF112233u);
        EXPECT_EQ(copy.pixel(0, 0), 0x80402010u);
        Surface moved(std::move(copy));
        EXPECT_EQ(moved.pixel(c.w - 1, c.h - 1), 0xFF112233u);
        moved = s;
        EXPECT_EQ(moved.pixel(0, 0), 0x80402010u);
    }
}

// Pages of [data, data + bytes) the system has not backed yet.
size_t pages_not_backed(const void* data, size_t bytes) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(data) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes + page - 1) / page * page;
    std::vector<unsigned char> resident((end - first) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) return resident.size();
    size_t missing = 0;
    for (unsigned char r : resident) missing += (r & 1) == 0;
    return missing;
}

// A whole-window buffer is written in full at once: its pages are backed
// when it is made, not one fault at a time as it is written, whether or not
// huge pages cover part of it.
TEST(Surface, WholeWindowBuffersAreBackedWhenMade) {
    for (const auto& [w, h] : {std::pair{1010, 630}, std::pair{1024, 512}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const size_t bytes = size_t(w) * h * 4;
        const Surface fresh(w, h);
        EXPECT_EQ(pages_not_backed(fresh.data(), bytes), 0u);
    }
}

TEST(Blit, CopyClipsToBothSurfacesKeepingTheOffset) {
    Surface src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.set_pixel(x, y, 0xFF000000u | (y * 4 + x));
    Surface dst(4, 4);
    EXPECT_TRUE(copy_pixels(dst, -1, 2, 4, 4, src, 0, 0));
    EXPECT_EQ(dst.pixel(0, 2), 0xFF000001u);  // src (1,0)
    EXPECT_EQ(dst.pixel(2, 3), 0xFF000007u);  // src (3,1)
    EXPECT_EQ(dst.pixel(3, 2), 0u);            // beyond the source's right edge
    EXPECT_EQ(dst.pixel(0, 1), 0u);
}

TEST(Blit, BlitClipBlocksTransfersButNotOtherWrites) {
    Surface src = filled(10, 10, 0xFFFF0000);
    Surface dst(10, 10);
    dst.set_blit_clip(PixelRect{2, 2, 5, 5});
    copy_pixels(dst, 0, 0, 10, 10, src, 0, 0);
    EXPECT_EQ(dst.pixel(1, 1), 0u);
    EXPECT_EQ(dst.pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(dst.pixel(7, 7), 0u);
    alpha_blend(dst, {0, 0, 10, 10}, src, {0, 0, 10, 10}, 255, BlendAlpha::PerPixel);
    EXPECT_EQ(dst.pixel(8, 8), 0u);
    dst.set_blit_clip(std::nullopt);
    copy_pixels(dst, 0, 0, 10, 10, src, 0, 0);
    EXPECT_EQ(dst.pixel(8, 8), 0xFFFF0000u);
}

// The composition step blends rows of any length itself: it must give what
// drawing the same picture with Cairo gives, to the last bit.
TEST(Blit, UnscaledBlendMatchesCairoOverForEveryRowLength) {
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int width = 1; width <= 19; ++width) {
        Surface src(width, 3), by_blit(width + 2, 3), by_cairo(width + 2, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t a = x % 5 == 0 ? 255 : x % 7 == 0 ? 0 : next() >> 24;
                src.set_straight_pixel(x, y, a << 24 | (next() >> 8 & 0xFFFFFF));
            }
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width + 2; ++x) by_blit.set_straight_pixel(x, y, next() | 0x40000000u);
        by_cairo = by_blit;
        alpha_blend(by_blit, {1, 0, width, 3}, src, src.bounds(), 255, BlendAlpha::PerPixel);
        cairo_over(by_cairo, src, 1, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width + 2; ++x)
                ASSERT_EQ(by_blit.pixel(x, y), by_cairo.pixel(x, y)) << "width " << width << " at " << x << "," << y;
    }
}

TEST(Blit, FillRowSetsExactlyItsPixelsForEveryLength) {
    for (int n = 0; n <= 19; ++n) {
        std::vector<uint32_t> row(n + 2, 0x12345678u);
        fill_row(row.data() + 1, 0x80402010u, n);
        for (int x = 0; x < n + 2; ++x)
            ASSERT_EQ(row[x], x == 0 || x == n + 1 ? 0x12345678u : 0x80402010u) << "length " << n << " at " << x;
    }
}

// Opaque colours are stored by a fill of their own: the blend of them must
// stay what cairo draws.
TEST(Blit, SolidRowMatchesCairoOverForOpaqueAndTranslucentColours) {
    for (const uint32_t colour : {0xFF336699u, 0x80402010u, 0x00000000u}) {
        for (int width = 1; width <= 19; ++width) {
            Surface by_blit(width, 1);
            for (int x = 0; x < width; ++x) by_blit.set_straight_pixel(x, 0, (x * 37u) << 24 | 0x00A0B0C0u);
            Surface by_cairo = by_blit;
            over_solid_row(by_blit.row(0), colour, width);
            cairo_over(by_cairo, filled(width, 1, colour), 0, 0);
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(by_blit.pixel(x, 0), by_cairo.pixel(x, 0)) << std::hex << colour << " width " << width;
        }
    }
}

struct BlendCase {
    const char* name;
    uint32_t src, dst;
    uint8_t alpha;
    BlendAlpha mode;
    uint32_t expected;
};

TEST(Blit, AlphaBlendFormulas) {
    const BlendCase cases[] = {
        {"opaque source replaces", 0xFF0000FF, 0xFFFF0000, 255, BlendAlpha::PerPixel, 0xFF0000FF},
        {"transparent source keeps", 0x00000000, 0xFFFF0000, 255, BlendAlpha::PerPixel, 0xFFFF0000},
        {"half source over", 0x80000080, 0xFFFF0000, 255, BlendAlpha::PerPixel, 0xFF7F0080},
        {"constant half over", 0xFF0000FF, 0xFFFF0000, 128, BlendAlpha::PerPixel, 0xFF7F0080},
        {"constant only ignores source alpha", 0x00000000, 0xFFFF0000, 255, BlendAlpha::ConstantOnly, 0},
        {"constant only lerps", 0x00000000, 0xFFFF0000, 128, BlendAlpha::ConstantOnly, 0x7F7F0000},
    };
    for (const auto& c : cases) {
        Surface src = filled(2, 2, c.src);
        Surface dst = filled(2, 2, c.dst);
        alpha_blend(dst, {0, 0, 2, 2}, src, {0, 0, 2, 2}, c.alpha, c.mode);
        const uint32_t got = dst.pixel(1, 1);
        for (int shift : {0, 8, 16, 24}) {
            EXPECT_NEAR(static_cast<int>(got >> shift & 255), static_cast<int>(c.expected >> shift & 255), 1)
                << c.name << std::hex << " got " << got;
        }
    }
}

TEST(Blit, AlphaBlendStretchesAPart) {
    Surface src(4, 4);
    src.set_pixel(2, 2, 0xFF00FF00);
    Surface dst(8, 8);
    alpha_blend(dst, {0, 0, 8, 8}, src, {2, 2, 1, 1}, 255, BlendAlpha::PerPixel);
    EXPECT_EQ(dst.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(dst.pixel(7, 7), 0xFF00FF00u);
}

TEST(Blit, TransparentBlitSkipsTheKeyColour) {
    Surface src(2, 1);
    src.set_pixel(0, 0, 0xFFFF00FF);
    src.set_pixel(1, 0, 0xFF123456);
    Surface dst = filled(2, 1, 0xFF000000);
    transparent_blit(dst, {0, 0, 2, 1}, src, {0, 0, 2, 1}, 0xFF00FF);
    EXPECT_EQ(dst.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(dst.pixel(1, 0), 0xFF123456u);
}

TEST(Blit, InvertKeepsAlpha) {
    Surface s = filled(1, 1, 0xFF102030);
    invert_pixels(s, {0, 0, 1, 1});
    EXPECT_EQ(s.pixel(0, 0), 0xFFEFDFCFu);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(Blit, CopyWithinOneSurfaceScrolls) {
    Surface s(3, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) s.set_pixel(x, y, 0xFF000000u | static_cast<uint32_t>(y));
    copy_pixels(s, 0, 1, 3, 3, s, 0, 0);  // down by one row
    EXPECT_EQ(s.pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(s.pixel(1, 2), 0xFF000001u);
    EXPECT_EQ(s.pixel(1, 3), 0xFF000002u);
    copy_pixels(s, 1, 0, 2, 4, s, 0, 0);  // right by one column, overlapping in a row
    EXPECT_EQ(s.pixel(2, 3), 0xFF000002u);
}

}  // namespace
}  // namespace platform
