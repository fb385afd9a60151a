#include "platform/graphics/graphics.h"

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
