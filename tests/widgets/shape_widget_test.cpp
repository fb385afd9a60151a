#include "widgets/shape_widget.h"

#include "control_host.h"
#include "golden_picture.h"
#include "pixel_colours.h"

namespace {

constexpr ARGB orange = 0xFFFF8000;


class ShapeWidgetTest : public ControlHost {
protected:
    uint32_t own_pixel(ShapeWidget& shape, int x, int y) { return shape.back_buffer_dc()->pixel(x, y); }
};

TEST_F(ShapeWidgetTest, EachStyleDrawsItsShape) {
    ShapeWidget filled, capsule, line, dashed, polygon, unknown;
    ASSERT_TRUE(filled.create(window.handle(), {10, 40, 30, 20}, orange, ShapeStyle::FilledRect));
    // Anti-aliased on pixel centres: the edges are half covered, the inside full.
    EXPECT_EQ(own_pixel(filled, 1, 1), orange);
    EXPECT_EQ(own_pixel(filled, 28, 18), orange);
    EXPECT_LT(alpha_of(own_pixel(filled, 0, 0)), 255);

    // 100 x 21 takes radius 10: the corner stays clear, the middle is full.
    ASSERT_TRUE(capsule.create(window.handle(), {50, 40, 100, 21}, orange, ShapeStyle::Capsule));
    EXPECT_EQ(alpha_of(own_pixel(capsule, 0, 0)), 0);
    EXPECT_EQ(alpha_of(own_pixel(capsule, 50, 10)), 255);
    EXPECT_GT(alpha_of(own_pixel(capsule, 1, 10)), 100);

    // Lines keep their rows whatever the shape's height.
    ASSERT_TRUE(line.create(window.handle(), {10, 80, 60, 30}, orange, ShapeStyle::Line));
    EXPECT_GT(alpha_of(own_pixel(line, 30, 1)), 100);
    EXPECT_EQ(alpha_of(own_pixel(line, 30, 5)), 0);
    ASSERT_TRUE(dashed.create(window.handle(), {10, 120, 60, 30}, orange, ShapeStyle::DashedLine, 2, 1));
    EXPECT_EQ(alpha_of(own_pixel(dashed, 30, 1)), 0);
    int lit = 0, gaps = 0;
    for (int x = 0; x < 60; ++x) {
        lit += alpha_of(own_pixel(dashed, x, 5)) > 100;
        gaps += alpha_of(own_pixel(dashed, x, 5)) < 50;
    }
    EXPECT_GT(lit, 30);
    EXPECT_GT(gaps, 3);

    ASSERT_TRUE(polygon.create(window.handle(), {100, 80, 40, 40}, orange, ShapeStyle::Polygon, 1, 0,
                               {{5, 5}, {35, 5}, {35, 35}, {5, 35}}));
    EXPECT_GT(alpha_of(own_pixel(polygon, 20, 5)), 100);
    EXPECT_EQ(alpha_of(own_pixel(polygon, 20, 20)), 0);

    ASSERT_TRUE(unknown.create(window.handle(), {150, 80, 20, 20}, orange, static_cast<ShapeStyle>(9)));
    EXPECT_EQ(own_pixel(unknown, 10, 10), 0u);
}

TEST_F(ShapeWidgetTest, RadiusDefaultsToOneAndASecondCreateOnlyChangesTheLook) {
    ShapeWidget shape;
    ASSERT_TRUE(shape.create(window.handle(), {20, 20, 40, 20}, orange, ShapeStyle::RoundRect));
    EXPECT_EQ(shape.radius_or_width(), 1);
    EXPECT_FALSE(shape.create(window.handle(), {200, 200, 10, 10}, 0xFF0000FF, ShapeStyle::FilledRect, 3));
    EXPECT_EQ(shape.rect(), (Rect{20, 20, 40, 20}));
    EXPECT_EQ(shape.colour(), 0xFF0000FFu);
    EXPECT_EQ(shape.style(), ShapeStyle::FilledRect);
    EXPECT_EQ(shape.radius_or_width(), 3);
    EXPECT_EQ(own_pixel(shape, 5, 5), 0xFF0000FFu);
    // Repainted in place: the window's buffer already holds the new colour.
    EXPECT_EQ(composed_pixel(30, 30), 0xFF0000FFu);
}

// A bar in a clear colour only holds other widgets: it keeps no picture, not
// even after a resize, and the window shows what lies under it.
TEST_F(ShapeWidgetTest, AClearShapeKeepsNoPictureAndLeavesTheWindowAsItWas) {
    ShapeWidget bar;
    ASSERT_TRUE(bar.create(window.handle(), {20, 20, 200, 40}, 0x00FFFFFF, ShapeStyle::FilledRect));
    EXPECT_EQ(bar.back_buffer_dc(), nullptr);
    EXPECT_EQ(composed_pixel(60, 40), background_pixel(60, 40));
    bar.move_resize(std::nullopt, std::nullopt, 300, 50);
    EXPECT_EQ(bar.back_buffer_dc(), nullptr);

    bar.create(window.handle(), {}, orange, ShapeStyle::FilledRect);
    ASSERT_NE(bar.back_buffer_dc(), nullptr);
    EXPECT_EQ(own_pixel(bar, 150, 25), orange);
    EXPECT_EQ(composed_pixel(170, 45), orange);

    bar.create(window.handle(), {}, 0, ShapeStyle::FilledRect);
    EXPECT_EQ(bar.back_buffer_dc(), nullptr);
    bar.invalidate();
    EXPECT_EQ(composed_pixel(170, 45), background_pixel(170, 45));
}

TEST_F(ShapeWidgetTest, DestroyClearsTheLookButKeepsWidthAndPoints) {
    ShapeWidget shape;
    shape.create(window.handle(), {20, 20, 40, 40}, orange, ShapeStyle::Polygon, 2, 3, {{1, 1}, {30, 30}, {1, 30}});
    shape.destroy();
    EXPECT_EQ(shape.colour(), 0u);
    EXPECT_EQ(shape.style(), ShapeStyle::RoundRect);
    EXPECT_EQ(shape.dash_style(), 0);
    EXPECT_EQ(shape.radius_or_width(), 2);
    EXPECT_EQ(shape.points().size(), 3u);
}

TEST_F(ShapeWidgetTest, GoldenShapes) {
    ShapeWidget bar, band, capsule, line, dashed, polygon;
    bar.create(window.handle(), {7, 38, 163, 10}, 0xFF36373A, ShapeStyle::FilledRect);
    band.create(window.handle(), {7, 6, 163, 40}, 0xFF36373A, ShapeStyle::RoundRect, 5);
    capsule.create(window.handle(), {10, 60, 100, 21}, 0xC0FFFFFF, ShapeStyle::Capsule);
    line.create(window.handle(), {10, 90, 150, 4}, 0xFFFFFFFF, ShapeStyle::Line, 2);
    dashed.create(window.handle(), {10, 96, 150, 10}, 0xFFFFFFFF, ShapeStyle::DashedLine, 1, 3);
    polygon.create(window.handle(), {120, 56, 50, 30}, 0xFFFF4040, ShapeStyle::Polygon, 2, 0,
                   {{2, 28}, {25, 2}, {48, 28}});
    window.redraw(true);
    EXPECT_TRUE(matches_golden("shapes", composed_area(0, 0, 180, 110)));
}

}  // namespace
