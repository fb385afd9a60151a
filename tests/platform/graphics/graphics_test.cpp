#include "platform/graphics/graphics.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text_layout.h"
#include "platform/graphics/path.h"
#include "platform/graphics/cairo_over.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;

int alpha_at(const Surface& s, int x, int y) { return static_cast<int>(s.pixel(x, y) >> 24); }

TEST(Graphics, AliasedIntegerFillCoversExactlyItsPixels) {
    Surface s(20, 20);
    Graphics g(s);
    g.fill_rectangle(SolidBrush{kRed}, {2, 3, 10, 5});
    EXPECT_EQ(s.pixel(2, 3), kRed);
    EXPECT_EQ(s.pixel(11, 7), kRed);
    EXPECT_EQ(s.pixel(12, 7), 0u);
    EXPECT_EQ(s.pixel(11, 8), 0u);
    EXPECT_EQ(s.pixel(1, 3), 0u);
}

TEST(Graphics, SmoothFillOfIntegerRectangleHasHalfCoveredEdges) {
    Surface s(20, 20);
    Graphics g(s);
    g.set_smoothing_mode(SmoothingMode::AntiAlias);
    g.fill_rectangle(SolidBrush{kRed}, {2, 2, 10, 10});
    EXPECT_NEAR(alpha_at(s, 2, 6), 128, 2);
    EXPECT_EQ(alpha_at(s, 6, 6), 255);
    EXPECT_NEAR(alpha_at(s, 12, 6), 128, 2);
    g.set_pixel_offset_mode(PixelOffsetMode::Half);
    Surface t(20, 20);
    Graphics h(t);
    h.set_smoothing_mode(SmoothingMode::AntiAlias);
    h.set_pixel_offset_mode(PixelOffsetMode::Half);
    h.fill_rectangle(SolidBrush{kRed}, {2, 2, 10, 10});
    EXPECT_EQ(alpha_at(t, 2, 6), 255);
    EXPECT_EQ(alpha_at(t, 12, 6), 0);
}

TEST(Graphics, OnePixelPenOnIntegerLineIsCrispEvenSmoothed) {
    Surface s(20, 20);
    Graphics g(s);
    g.set_smoothing_mode(SmoothingMode::HighQuality);
    g.draw_line(solid_pen(kRed, 1), {5, 2}, {5, 15});
    EXPECT_EQ(s.pixel(5, 8), kRed);
    EXPECT_EQ(s.pixel(4, 8), 0u);
    EXPECT_EQ(s.pixel(6, 8), 0u);
}

TEST(Graphics, RectangleOutlineSpansWidthPlusOnePixels) {
    Surface s(20, 20);
    Graphics g(s);
    g.draw_rectangle(solid_pen(kRed, 1, PenUnit::Pixel), {2, 2, 10, 5});
    EXPECT_EQ(s.pixel(2, 2), kRed);
    EXPECT_EQ(s.pixel(12, 7), kRed);
    EXPECT_EQ(s.pixel(7, 4), 0u);
}

TEST(Graphics, PixelPenIgnoresTheWorldScale) {
    Surface s(40, 40);
    Graphics g(s);
    g.scale(4, 4);
    g.draw_line(solid_pen(kRed, 1, PenUnit::Pixel), {1, 1}, {1, 8});
    g.draw_line(solid_pen(kRed, 1, PenUnit::World), {5, 1}, {5, 8});
    int pixel_width = 0, world_width = 0;
    for (int x = 0; x < 40; ++x) {
        if (x < 12 && s.pixel(x, 20)) ++pixel_width;
        if (x >= 12 && s.pixel(x, 20)) ++world_width;
    }
    EXPECT_EQ(pixel_width, 1);
    EXPECT_EQ(world_width, 4);
}

TEST(Graphics, DashedPenLeavesGaps) {
    Surface s(40, 5);
    Graphics g(s);
    Pen pen = solid_pen(kRed, 1);
    pen.dash = DashStyle::Dash;  // 3 on, 1 off
    g.draw_line(pen, {0, 2}, {40, 2});
    EXPECT_EQ(s.pixel(1, 2), kRed);
    EXPECT_EQ(s.pixel(3, 2), 0u);
}

TEST(Graphics, ClipExcludeAndReplace) {
    Surface s(20, 20);
    Graphics g(s);
    g.set_clip(RectF{0, 0, 10, 20});
    g.set_clip(RectF{0, 0, 5, 5}, CombineMode::Exclude);
    g.fill_rectangle(SolidBrush{kRed}, {0, 0, 20, 20});
    EXPECT_EQ(s.pixel(2, 2), 0u);
    EXPECT_EQ(s.pixel(7, 2), kRed);
    EXPECT_EQ(s.pixel(2, 8), kRed);
    EXPECT_EQ(s.pixel(15, 8), 0u);
    g.reset_clip();
    g.fill_rectangle(SolidBrush{0xFF0000FF}, {15, 8, 1, 1});
    EXPECT_EQ(s.pixel(15, 8), 0xFF0000FFu);
}

TEST(Graphics, TransformMovesDrawing) {
    Surface s(20, 20);
    Graphics g(s);
    g.translate(10, 5);
    g.fill_rectangle(SolidBrush{kRed}, {0, 0, 2, 2});
    EXPECT_EQ(s.pixel(10, 5), kRed);
    EXPECT_EQ(s.pixel(0, 0), 0u);
    g.reset_transform();
    g.translate(10, 10);
    g.rotate(90);
    g.fill_rectangle(SolidBrush{0xFF00FF00}, {0, 0, 5, 1});  // now runs downwards
    EXPECT_EQ(s.pixel(9, 13), 0xFF00FF00u);
}

TEST(Graphics, HorizontalGradientRunsFromClearToColour) {
    Surface s(100, 4);
    Graphics g(s);
    LinearGradientBrush b;
    b.rect = {50, 0, 50, 4};
    b.from_argb = 0x00FF0000;
    b.to_argb = kRed;
    g.fill_rectangle(b, {50, 0, 50, 4});
    EXPECT_EQ(s.pixel(40, 1), 0u);
    EXPECT_LT(alpha_at(s, 51, 1), 20);
    EXPECT_NEAR(alpha_at(s, 75, 1), 128, 12);
    EXPECT_GT(alpha_at(s, 99, 1), 240);
}

TEST(Graphics, GradientBlendFactorsShapeTheRamp) {
    Surface s(100, 1);
    Graphics g(s);
    LinearGradientBrush b;
    b.rect = {0, 0, 100, 1};
    b.from_argb = 0xFF000000;
    b.to_argb = 0xFFFFFFFF;
    b.blend_positions = {0, 0.5f, 1};
    b.blend_factors = {0, 1, 1};
    g.fill_rectangle(b, {0, 0, 100, 1});
    EXPECT_GT(s.pixel(60, 0) & 255, 250u);
    EXPECT_NEAR(static_cast<int>(s.pixel(25, 0) & 255), 128, 12);
}

TEST(Graphics, DrawImageScalesWithAlphaFactor) {
    Surface image(2, 2);
    image.clear(kRed);
    Surface s(10, 10);
    Graphics g(s);
    g.set_interpolation_mode(InterpolationMode::NearestNeighbor);
    EXPECT_TRUE(g.draw_image(image, RectF{2, 2, 6, 6}, 0.75f));
    EXPECT_NEAR(alpha_at(s, 5, 5), 191, 1);
    EXPECT_EQ(s.pixel(1, 1), 0u);
    EXPECT_EQ(s.pixel(8, 8), 0u);
    EXPECT_FALSE(g.draw_image(Surface(), 0, 0));
}

TEST(Graphics, DrawImagePartPicksTheSourceRectangle) {
    Surface image(4, 1);
    image.set_pixel(3, 0, 0xFF00FF00);
    Surface s(4, 4);
    Graphics g(s);
    g.draw_image(image, RectF{0, 0, 4, 4}, RectF{3, 0, 1, 1});
    EXPECT_EQ(s.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(s.pixel(3, 3), 0xFF00FF00u);
}

TEST(Graphics, TextureBrushTiles) {
    auto tile = std::make_shared<Surface>(2, 1);
    tile->set_pixel(0, 0, kRed);
    Surface s(6, 1);
    Graphics g(s);
    g.fill_rectangle(TextureBrush{tile, WrapMode::Tile, {}}, {0, 0, 6, 1});
    EXPECT_EQ(s.pixel(0, 0), kRed);
    EXPECT_EQ(s.pixel(1, 0), 0u);
    EXPECT_EQ(s.pixel(4, 0), kRed);
}

TEST(Graphics, EllipseAndPolygonFill) {
    Surface s(20, 20);
    Graphics g(s);
    g.fill_ellipse(SolidBrush{kRed}, {0, 0, 19, 19});
    EXPECT_EQ(s.pixel(10, 10), kRed);
    EXPECT_EQ(s.pixel(1, 1), 0u);
    Surface t(20, 20);
    Graphics h(t);
    h.fill_polygon(SolidBrush{kRed}, {{0, 0}, {19, 0}, {0, 19}});
    EXPECT_EQ(t.pixel(3, 3), kRed);
    EXPECT_EQ(t.pixel(17, 17), 0u);
}

TEST(Graphics, ClearReplacesInsideTheClipOnly) {
    Surface s(4, 4);
    s.clear(0xFFFFFFFF);
    Graphics g(s);
    g.set_clip(RectF{0, 0, 2, 4});
    g.clear(0);
    EXPECT_EQ(s.pixel(0, 0), 0u);
    EXPECT_EQ(s.pixel(3, 0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(Graphics, EmptySurfaceTakesDrawingCallsHarmlessly) {
    Surface empty;
    Graphics g(empty);
    g.fill_rectangle(SolidBrush{0xFFFFFFFF}, {0, 0, 10, 10});
    g.draw_line(solid_pen(0xFFFFFFFF), {0, 0}, {5, 5});
    Surface image(2, 2);
    EXPECT_TRUE(g.draw_image(image, 0, 0));
    g.clear(0xFF000000);
    EXPECT_TRUE(empty.empty());
}

// A picture placed pixel on pixel skips Cairo: every placement and clip must
// still give Cairo's OVER to the last bit, and nothing outside the clip.
TEST(Graphics, PicturePlacedPixelOnPixelGivesCairosOver) {
    struct Case {
        const char* name;
        float x, y;
        std::optional<RectF> clip;
        PointF translation;
    };
    const Case cases[] = {
        {"unclipped", 3, 4, std::nullopt, {}},
        {"clip across the picture", 3, 4, RectF{5, 5, 4, 10}, {}},
        {"clip elsewhere", 3, 4, RectF{20, 0, 5, 5}, {}},
        {"past the top left", -2, -1, std::nullopt, {}},
        {"past the bottom right", 26, 17, std::nullopt, {}},
        {"moved by the world transform", 1, 1, std::nullopt, {2, 3}},
    };
    Surface picture(7, 5);
    uint32_t seed = 99;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) picture.set_straight_pixel(x, y, (x == 0 ? 0u : next() >> 24) << 24 | (next() >> 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface drawn(30, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) drawn.set_straight_pixel(x, y, next() | (y % 2 ? 0xFF000000u : 0x30000000u));
        Surface expected = drawn;
        {
            Graphics g(drawn);
            if (c.clip) g.set_clip(*c.clip);
            g.translate(c.translation.x, c.translation.y);
            EXPECT_TRUE(g.draw_image(picture, c.x, c.y));
        }
        cairo_over(expected, picture, c.x + c.translation.x, c.y + c.translation.y, c.clip);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) ASSERT_EQ(drawn.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    }
}

// Cairo's own fill of a solid rectangle in the drawing layer's pixel model:
// the reference for the layer's in-place fill.
void cairo_fill_rectangle(Surface& target, uint32_t argb, const RectF& r, bool smooth, bool half_offset,
                          PointF translation, std::optional<RectF> clip) {
    auto surface = wrap_surface(target);
    CairoPtr cr(cairo_create(surface.get()));
    cairo_set_antialias(cr.get(), smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    if (clip) {
        cairo_rectangle(cr.get(), clip->x, clip->y, clip->w, clip->h);
        cairo_clip(cr.get());
    }
    const double offset = half_offset ? 0 : 0.5;
    cairo_translate(cr.get(), translation.x + offset, translation.y + offset);
    cairo_set_source_rgba(cr.get(), ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                          (argb >> 24) / 255.0);
    cairo_rectangle(cr.get(), r.x, r.y, r.w, r.h);
    cairo_fill(cr.get());
    cairo_surface_flush(surface.get());
}

// A solid rectangle on whole or half pixels is filled without Cairo: every
// pixel must be Cairo's own, bit for bit, over every kind of ground.
TEST(Graphics, SolidRectangleFillGivesCairosPixels) {
    struct Case {
        const char* name;
        RectF rect;
        bool smooth = false;
        bool half_offset = false;
        std::optional<RectF> clip;
        PointF translation;
    };
    const Case cases[] = {
        {"aliased", {3, 4, 10, 6}, false, false, std::nullopt, PointF{}},
        {"smoothed: half-covered edges", {3, 4, 10, 6}, true, false, std::nullopt, PointF{}},
        {"smoothed, half pixel offset: whole pixels", {3, 4, 10, 6}, true, true, std::nullopt, PointF{}},
        {"aliased, half pixel offset", {3, 4, 10, 6}, false, true, std::nullopt, PointF{}},
        {"smoothed on half pixels", {3.5f, 4.5f, 10, 6}, true, false, std::nullopt, PointF{}},
        {"aliased on half pixels", {3.5f, 4.5f, 10, 6}, false, false, std::nullopt, PointF{}},
        {"one pixel wide and high, smoothed", {5, 5, 1, 1}, true, false, std::nullopt, PointF{}},
        {"clip across the edges", {3, 4, 10, 6}, true, false, RectF{5, 2, 4, 20}, PointF{}},
        {"clip through a corner", {3, 4, 10, 6}, true, false, RectF{0, 0, 4, 5}, PointF{}},
        {"clip across, aliased", {3, 4, 10, 6}, false, false, RectF{8, 6, 30, 30}, PointF{}},
        {"clip elsewhere", {3, 4, 10, 6}, true, false, RectF{25, 15, 5, 5}, PointF{}},
        {"past the surface", {-4, -3, 40, 30}, true, false, std::nullopt, PointF{}},
        {"moved by the world transform", {1, 1, 8, 5}, true, false, RectF{2, 2, 9, 9}, {2, 3}},
        {"a track across a small clip", {0, 8, 30, 3}, true, false, RectF{12, 6, 7, 9}, PointF{}},
    };
    const uint32_t colours[] = {0xFFFFFFFF, 0xFF54A707, 0x50FFFFFF, 0x64000000, 0xC8FF4080, 0x01FFFFFF, 0x00FFFFFF,
                                0x80123456};
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (const Case& c : cases) {
        for (uint32_t colour : colours) {
            SCOPED_TRACE(::testing::Message() << c.name << ", colour " << std::hex << colour);
            Surface drawn(30, 20);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 30; ++x) {
                    const uint32_t alpha = y % 3 == 0 ? 0xFF000000u : y % 3 == 1 ? 0u : next() & 0xFF000000u;
                    drawn.set_straight_pixel(x, y, alpha | (next() >> 8));
                }
            Surface expected = drawn;
            {
                Graphics g(drawn);
                g.set_smoothing_mode(c.smooth ? SmoothingMode::AntiAlias : SmoothingMode::None);
                if (c.half_offset) g.set_pixel_offset_mode(PixelOffsetMode::Half);
                if (c.clip) g.set_clip(*c.clip);
                g.translate(c.translation.x, c.translation.y);
                g.fill_rectangle(SolidBrush{colour}, c.rect);
            }
            cairo_fill_rectangle(expected, colour, c.rect, c.smooth, c.half_offset, c.translation, c.clip);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 30; ++x) ASSERT_EQ(drawn.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
        }
    }
}

// The clip is remembered between fills: a new one must take effect at once.
TEST(Graphics, FillFollowsEachNewClip) {
    Surface s(20, 10);
    Graphics g(s);
    g.set_clip(RectF{0, 0, 5, 10});
    g.fill_rectangle(SolidBrush{kRed}, {0, 0, 20, 10});
    g.set_clip(RectF{10, 0, 5, 10});
    g.fill_rectangle(SolidBrush{0xFF0000FF}, {0, 0, 20, 10});
    g.reset_clip();
    g.fill_rectangle(SolidBrush{0xFF00FF00}, {18, 0, 2, 10});
    g.flush();
    EXPECT_EQ(s.pixel(2, 5), kRed);
    EXPECT_EQ(s.pixel(7, 5), 0u);
    EXPECT_EQ(s.pixel(12, 5), 0xFF0000FFu);
    EXPECT_EQ(s.pixel(16, 5), 0u);
    EXPECT_EQ(s.pixel(19, 5), 0xFF00FF00u);
}

// Under a rectangular clip a gradient or a picture shows exactly the part of
// its unclipped drawing inside the clip, also when only a smoothed edge or a
// blended border pixel reaches in; wholly outside, it shows nothing.
TEST(Graphics, ClippedDrawingShowsTheUnclippedPixelsInsideTheClip) {
    Surface picture(6, 6);
    picture.clear(0xFF2080C0);
    struct Case {
        const char* name;
        void (*draw)(Graphics&, const Surface&);
    };
    const Case cases[] = {
        {"a gradient", [](Graphics& g, const Surface&) {
             g.fill_rectangle(LinearGradientBrush{.rect = {2, 2, 7, 7}, .from_argb = 0xFFFF0000, .to_argb = 0x8000FF00, .mode = {}, .blend_factors = {}, .blend_positions = {}},
                              RectF{2, 2, 7, 7});
         }},
        {"a picture between pixels", [](Graphics& g, const Surface& p) { g.draw_image(p, RectF{2.5f, 2.5f, 6, 6}); }},
        {"a picture scaled", [](Graphics& g, const Surface& p) { g.draw_image(p, RectF{1, 1, 8, 8}); }},
    };
    const RectF clips[] = {{9, 0, 10, 20}, {0, 9, 20, 10}, {10, 10, 5, 5}, {13, 0, 5, 5}, {4, 4, 2, 2}};
    for (const Case& c : cases) {
        Surface unclipped(20, 20);
        {
            Graphics g(unclipped);
            g.set_smoothing_mode(SmoothingMode::AntiAlias);
            c.draw(g, picture);
        }
        for (const RectF& clip : clips) {
            SCOPED_TRACE(::testing::Message() << c.name << ", clip at " << clip.x << "," << clip.y);
            Surface clipped(20, 20);
            {
                Graphics g(clipped);
                g.set_smoothing_mode(SmoothingMode::AntiAlias);
                g.set_clip(clip);
                c.draw(g, picture);
            }
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x) {
                    const bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
                    ASSERT_EQ(clipped.pixel(x, y), inside ? unclipped.pixel(x, y) : 0u) << x << "," << y;
                }
        }
    }
}

// A gradient's pattern is kept for the next fill with the same brush: each
// fill after another brush must still show its own brush, as a fresh
// drawing does, whichever field changed.
TEST(Graphics, EachGradientFillShowsItsOwnBrush) {
    const LinearGradientBrush first{.rect = {0, 0, 20, 4}, .from_argb = 0xFFFF0000, .to_argb = 0x8000FF00,
                                    .mode = LinearGradientMode::Horizontal, .blend_factors = {},
                                    .blend_positions = {}};
    auto changed = [&first](auto change) {
        LinearGradientBrush b = first;
        change(b);
        return b;
    };
    // Each brush after the first differs from it in one field; the first comes between them.
    const LinearGradientBrush brushes[] = {
        first,
        changed([](LinearGradientBrush& b) { b.rect.w = 12; }),
        first,
        changed([](LinearGradientBrush& b) { b.from_argb = 0xFF00FFFF; }),
        first,
        changed([](LinearGradientBrush& b) { b.to_argb = 0xFF0000FF; }),
        first,
        changed([](LinearGradientBrush& b) { b.mode = LinearGradientMode::Vertical; }),
        first,
        changed([](LinearGradientBrush& b) {
            b.blend_factors = {0, 0.2f, 1};
            b.blend_positions = {0, 0.5f, 1};
        }),
        first,
        changed([](LinearGradientBrush& b) { b.gamma_corrected = true; }),
        first,
        changed([](LinearGradientBrush& b) { b.wrap = WrapMode::TileFlipX; }),
        first,
    };
    Surface kept(30, 10);
    Graphics g(kept);
    for (const LinearGradientBrush& brush : brushes) {
        SCOPED_TRACE(::testing::Message() << "brush " << (&brush - brushes));
        Surface fresh(30, 10);
        {
            Graphics f(fresh);
            f.fill_rectangle(brush, RectF{0, 0, 30, 10});
        }
        kept.clear(0);
        g.fill_rectangle(brush, RectF{0, 0, 30, 10});
        g.flush();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 30; ++x) ASSERT_EQ(kept.pixel(x, y), fresh.pixel(x, y)) << x << "," << y;
    }
}

// A rectangle's clip skips the path: it must clip as the rectangle's path
// does, smoothed edges, flipped sides and a moved world included.
TEST(Graphics, RectangleClipsAsItsPath) {
    const RectF rects[] = {{2, 3, 10, 5}, {2.5f, 3.25f, 9.5f, 4.6f}, {14, 12, -9.3f, -6.2f}, {-4, -4, 8, 8}};
    for (const RectF& r : rects) {
        SCOPED_TRACE(r.x);
        for (CombineMode mode : {CombineMode::Replace, CombineMode::Intersect}) {
            Surface by_rect(20, 20), by_path(20, 20);
            for (Surface* s : {&by_rect, &by_path}) {
                Graphics g(*s);
                g.set_smoothing_mode(SmoothingMode::AntiAlias);
                g.translate(1.5f, 0);
                g.set_clip(RectF{0, 0, 18, 15});
                if (s == &by_rect) {
                    g.set_clip(r, mode);
                } else {
                    Path path;
                    path.add_rectangle(r);
                    g.set_clip(path, mode);
                }
                g.fill_ellipse(SolidBrush{kRed}, {-2, -2, 22, 22});
            }
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x) ASSERT_EQ(by_rect.pixel(x, y), by_path.pixel(x, y)) << x << "," << y;
        }
    }
}

// A rectangle on whole pixels is its own pixel clip, without asking Cairo:
// clearing within it clears what clearing within the same path's clip,
// which Cairo answers, clears.
TEST(Graphics, AWholePixelRectangleClipsAsCairoAnswersForItsPath) {
    struct Case {
        const char* name;
        RectF rect;
        PointF translation;
        CombineMode mode;
    };
    const Case cases[] = {
        {"inside", {3, 4, 10, 5}, {}, CombineMode::Replace},
        {"past every edge", {-5, -5, 40, 40}, {}, CombineMode::Replace},
        {"flipped sides", {14, 12, -9, -6}, {}, CombineMode::Replace},
        {"no width", {3, 4, 0, 5}, {}, CombineMode::Replace},
        {"elsewhere", {40, 40, 5, 5}, {}, CombineMode::Replace},
        {"a moved world", {1, 1, 4, 4}, {2, 3}, CombineMode::Replace},
        {"half pixels through a half-moved world", {1.5f, 1, 4, 4}, {0.5f, 0}, CombineMode::Replace},
        {"off the pixels", {1.5f, 1, 4, 4}, {}, CombineMode::Replace},
        {"within the clip before", {2, 2, 10, 10}, {}, CombineMode::Intersect},
        {"across the clip before", {10, 8, 20, 20}, {1, 0}, CombineMode::Intersect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface by_rect(30, 20), by_path(30, 20);
        for (Surface* s : {&by_rect, &by_path}) {
            s->clear(0xFF336699);
            Graphics g(*s);
            g.set_smoothing_mode(SmoothingMode::AntiAlias);  // a clip off the pixels covers some in part
            g.translate(c.translation.x, c.translation.y);
            Path before;
            before.add_rectangle(RectF{0, 0, 18, 15});
            if (s == &by_rect) {
                g.set_clip(RectF{0, 0, 18, 15});
                g.set_clip(c.rect, c.mode);
            } else {
                g.set_clip(before);
                Path path;
                path.add_rectangle(c.rect);
                g.set_clip(path, c.mode);
            }
            g.clear(0);
        }
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) ASSERT_EQ(by_rect.pixel(x, y), by_path.pixel(x, y)) << x << "," << y;
    }
}

// A whole-pixel clip reaches Cairo only when Cairo draws: whatever runs in
// between, each drawing must be clipped as by the same rectangles' paths,
// which go to Cairo at once.
TEST(Graphics, AClipCairoGetsLateClipsAsOneItGetsAtOnce) {
    struct Step {
        enum Kind { Clip, IntersectClip, Reset, Translate, Draw } kind;
        RectF rect{};
    };
    const auto clip = [](RectF r) { return Step{Step::Clip, r}; };
    const auto intersect_clip = [](RectF r) { return Step{Step::IntersectClip, r}; };
    const Step reset{Step::Reset}, draw{Step::Draw};
    const auto move = [](float dx, float dy) { return Step{Step::Translate, RectF{dx, dy, 0, 0}}; };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a clip then a drawing", {clip({3, 2, 9, 7}), draw}},
        {"a clip set twice before a drawing", {clip({0, 0, 5, 5}), clip({10, 4, 8, 9}), draw}},
        {"a drawing under each of two clips", {clip({0, 0, 6, 20}), draw, clip({12, 0, 6, 20}), draw}},
        {"a clip, then none", {clip({3, 2, 4, 4}), draw, reset, draw}},
        {"a clip dropped before any drawing", {clip({3, 2, 4, 4}), reset, draw}},
        {"clips met one in another", {clip({2, 2, 14, 12}), intersect_clip({8, 0, 20, 8}), draw}},
        {"a drawing between two clips met", {clip({2, 2, 14, 12}), draw, intersect_clip({8, 0, 20, 8}), draw}},
        {"a clip in a moved world, drawn in another", {move(3, 2), clip({1, 1, 6, 6}), move(-3, -2), draw}},
        {"a clip past every edge", {clip({-4, -4, 40, 40}), draw}},
        {"a clip that misses the picture", {clip({30, 30, 4, 4}), draw}},
        {"a clip of nothing met with another", {clip({30, 30, 4, 4}), intersect_clip({0, 0, 10, 10}), draw}},
    };
    // Every kind of drawing that goes through Cairo, and the ones beside it that do not.
    Surface picture(6, 6);
    picture.clear(0xC0208040);
    const std::shared_ptr<const Font> font = make_font("DejaVu Sans", 12, FontRegular);
    ASSERT_TRUE(font);
    LinearGradientBrush gradient;
    gradient.rect = {0, 0, 20, 16};
    gradient.from_argb = 0xFF0000FF;
    gradient.to_argb = 0x40FFFF00;
    const auto draw_all = [&picture, &font, &gradient](Graphics& g) {
        g.fill_rectangle(SolidBrush{0x80FF0000}, RectF{1, 1, 16, 12});  // straight into the pixels
        g.fill_ellipse(SolidBrush{0xFF00FF00}, RectF{-1, -1, 14, 12});
        g.fill_rectangle(gradient, RectF{2.5f, 3.5f, 14, 9});
        g.draw_line(solid_pen(0xFFFFFFFF, 2), PointF{0, 15}, PointF{19, 0});
        g.draw_image(picture, 11, 1);                           // laid pixel on pixel
        g.draw_image(picture, RectF{4.5f, 8, 9, 7});            // scaled by Cairo
        g.draw_image(picture, RectF{13, 9, 6, 6}, 0.5f);        // faded by Cairo
        draw_string(g, u"Wq", *font, TextFormat::generic_typographic(), RectF{0, 2, 20, 14}, SolidBrush{0xFFFFFF80});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface by_rect(20, 16), by_path(20, 16);
        for (Surface* s : {&by_rect, &by_path}) {
            s->clear(0xFF336699);
            Graphics g(*s);
            g.set_smoothing_mode(SmoothingMode::AntiAlias);
            for (const Step& step : c.steps) {
                const CombineMode mode = step.kind == Step::IntersectClip ? CombineMode::Intersect : CombineMode::Replace;
                if (step.kind == Step::Draw) {
                    draw_all(g);
                } else if (step.kind == Step::Reset) {
                    g.reset_clip();
                } else if (step.kind == Step::Translate) {
                    g.translate(step.rect.x, step.rect.y);
                } else if (s == &by_rect) {
                    g.set_clip(step.rect, mode);
                } else {
                    Path path;
                    path.add_rectangle(step.rect);
                    g.set_clip(path, mode);
                }
            }
        }
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(by_rect.pixel(x, y), by_path.pixel(x, y)) << x << "," << y;
    }
}

// Clearing to nothing within a rectangular clip skips Cairo: exactly the
// clip's pixels (in the world the clip was set in) become clear.
TEST(Graphics, ClearingToNothingClearsExactlyTheClip) {
    struct Case {
        const char* name;
        std::optional<RectF> clip;
        PointF translation;
        PixelRect cleared;
    };
    const Case cases[] = {
        {"no clip: all of it", std::nullopt, {}, {0, 0, 30, 20}},
        {"a clip inside", RectF{3, 4, 10, 5}, {}, {3, 4, 10, 5}},
        {"a clip past the edge", RectF{25, -5, 20, 10}, {}, {25, 0, 5, 5}},
        {"a clip elsewhere", RectF{40, 40, 5, 5}, {}, {0, 0, 0, 0}},
        {"a clip in a moved world", RectF{1, 1, 4, 4}, {2, 3}, {3, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(30, 20);
        s.clear(0xFF336699);
        {
            Graphics g(s);
            g.translate(c.translation.x, c.translation.y);
            if (c.clip) g.set_clip(*c.clip);
            g.clear(0);
        }
        const PixelRect& r = c.cleared;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                ASSERT_EQ(s.pixel(x, y), inside ? 0u : 0xFF336699u) << x << "," << y;
            }
    }
}

// One Graphics keeps its smoothing and tells Cairo of the pixels it wrote
// past it only when Cairo next draws: steps of Cairo's drawing and of
// pixels written straight, one after another in one Graphics, must leave
// what each step leaves in a Graphics of its own.
TEST(Graphics, DrawingAfterDrawingInOneGraphicsGivesEachStepsOwnPixels) {
    Surface picture(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) picture.set_straight_pixel(x, y, 0x40000000u * static_cast<uint32_t>(x % 4) | 0x3070A0u);
    using Step = void (*)(Graphics&, const Surface&);
    const Step steps[] = {
        [](Graphics& g, const Surface&) {
            g.set_smoothing_mode(SmoothingMode::AntiAlias);
            g.fill_ellipse(SolidBrush{0xC8FF4080}, {2, 2, 15, 11});
        },
        [](Graphics& g, const Surface& p) {
            g.set_smoothing_mode(SmoothingMode::AntiAlias);
            g.draw_image(p, 6, 4);
        },
        [](Graphics& g, const Surface&) {
            g.set_smoothing_mode(SmoothingMode::AntiAlias);
            g.fill_rectangle(SolidBrush{0x80FFFFFF}, {3.5f, 1.5f, 9, 6});
        },
        [](Graphics& g, const Surface&) {
            g.set_smoothing_mode(SmoothingMode::None);
            g.fill_rectangle(SolidBrush{0xFF102030}, {12.5f, 8.5f, 6, 5});
        },
        [](Graphics& g, const Surface&) {
            g.set_clip(RectF{4, 3, 5, 4});
            g.clear(0);
            g.reset_clip();
        },
        [](Graphics& g, const Surface&) {
            g.set_smoothing_mode(SmoothingMode::None);
            g.fill_ellipse(SolidBrush{0x9000FF00}, {1, 6, 12, 9});
        },
        [](Graphics& g, const Surface& p) {
            g.set_smoothing_mode(SmoothingMode::AntiAlias);
            g.draw_image(p, RectF{7.5f, 2.5f, 6, 5});
        },
        [](Graphics& g, const Surface&) {
            g.set_smoothing_mode(SmoothingMode::HighQuality);
            g.fill_rectangle(SolidBrush{0xFF00FFFF}, {0.5f, 10.5f, 8, 3});
        },
        [](Graphics& g, const Surface& p) {
            g.set_smoothing_mode(SmoothingMode::AntiAlias);
            g.set_clip(RectF{0, 0, 10, 20});
            g.draw_image(p, 5, 12);
            g.fill_ellipse(SolidBrush{0x60FF0000}, {3, 9, 9, 9});
            g.reset_clip();
        },
    };
    Surface together(20, 16), apart(20, 16);
    {
        Graphics g(together);
        for (Step step : steps) step(g, picture);
    }
    for (Step step : steps) {
        Graphics g(apart);
        step(g, picture);
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(together.pixel(x, y), apart.pixel(x, y)) << x << "," << y;
}

// A source part reaching past the picture reads only the picture's pixels
// and draws them where they would have landed.
TEST(Graphics, SourcePartPastThePictureDrawsOnlyWhatExists) {
    Surface picture(10, 10);
    picture.clear(0xFF00FF00);
    Surface target(40, 40);
    Graphics g(target);
    EXPECT_TRUE(g.draw_image(picture, RectF{0, 0, 40, 40}, RectF{5, 5, 20, 20}));
    g.flush();
    EXPECT_EQ(target.pixel(5, 5), 0xFF00FF00u);  // source (7.5, 7.5)
    EXPECT_EQ(target.pixel(15, 15), 0u);         // source (12.5, 12.5): outside the picture
    EXPECT_EQ(target.pixel(35, 35), 0u);
    EXPECT_TRUE(g.draw_image(picture, RectF{0, 0, 40, 40}, RectF{20, 20, 5, 5}));  // wholly outside: nothing
}

}  // namespace
}  // namespace platform
