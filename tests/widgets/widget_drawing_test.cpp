#include "widgets/widget_drawing.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/fonts.h"
#include "golden_picture.h"
#include "pixel_colours.h"

namespace {



Image drawn(int w, int h, const std::function<void(Graphics&)>& draw) {
    Image picture(w, h);
    Graphics g(picture);
    draw(g);
    g.flush();
    return picture;
}

TEST(PointInRectF, EdgesAreOutside) {
    struct Row {
        const char* rule;
        RectF rect;
        Point point;
        bool inside;
    };
    const Row rows[] = {
        {"centre", {0, 0, 10, 10}, {5, 5}, true},
        {"left edge", {0, 0, 10, 10}, {0, 5}, false},
        {"right edge", {0, 0, 10, 10}, {10, 5}, false},
        {"top edge", {0, 0, 10, 10}, {5, 0}, false},
        {"bottom edge", {0, 0, 10, 10}, {5, 10}, false},
        {"one in from the corner", {0, 0, 10, 10}, {1, 1}, true},
        {"fractional edge just passed", {0.5f, 0.5f, 2, 2}, {1, 1}, true},
        {"left of a moved rectangle", {20, 20, 5, 5}, {19, 22}, false},
        {"empty rectangle", {3, 3, 0, 0}, {3, 3}, false},
    };
    for (const Row& r : rows) EXPECT_EQ(point_in_rect_f(r.rect, r.point), r.inside) << r.rule;
    EXPECT_EQ(make_rect_f(1.5f, 2, 3, 4.25f), (RectF{1.5f, 2, 3, 4.25f}));
}

TEST(WidgetDrawing, RoundRectBelowRadiusOneIsThePlainRectangle) {
    const Image square = drawn(20, 20, [](Graphics& g) { fill_round_rect(&g, red, 2, 2, 10, 10, 0); });
    EXPECT_EQ(square.pixel(2, 2), red);
    EXPECT_EQ(square.pixel(11, 11), red);
    EXPECT_EQ(square.pixel(12, 12), 0u);
    EXPECT_EQ(square.pixel(1, 5), 0u);

    const Image rounded = drawn(20, 20, [](Graphics& g) {
        g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        fill_round_rect(&g, red, 2, 2, 10, 10, 4);
    });
    EXPECT_LT(alpha_of(rounded.pixel(2, 2)), 128);  // the corner is cut off
    EXPECT_EQ(alpha_of(rounded.pixel(7, 7)), 255);

    // Radius 1 already takes the path: its corner is cut more than the square's.
    auto corner_alpha = [](int32_t radius) {
        return alpha_of(drawn(20, 20, [&](Graphics& g) {
                            g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
                            fill_round_rect(&g, red, 2, 2, 10, 10, radius);
                        }).pixel(2, 2));
    };
    EXPECT_LT(corner_alpha(1), corner_alpha(0));
}

TEST(WidgetDrawing, OutlinePenWidthZeroDrawsOnePixel) {
    for (int radius : {0, 5}) {
        const Image zero =
            drawn(30, 30, [&](Graphics& g) { draw_round_rect_outline(&g, red, 2, 2, 20, 20, radius, 0); });
        const Image one =
            drawn(30, 30, [&](Graphics& g) { draw_round_rect_outline(&g, red, 2, 2, 20, 20, radius, 1); });
        const Image omitted = drawn(30, 30, [&](Graphics& g) { draw_round_rect_outline(&g, red, 2, 2, 20, 20, radius); });
        EXPECT_TRUE(same_pixels(zero, one)) << "radius " << radius;
        EXPECT_TRUE(same_pixels(omitted, one)) << "radius " << radius;
        EXPECT_EQ(zero.pixel(12, 12), 0u) << "radius " << radius;  // an outline, not a fill
    }
}

TEST(WidgetDrawing, GradientBlendNeedsExactlyThreeFactors) {
    auto gradient = [](std::vector<float> factors) {
        return drawn(101, 4, [&](Graphics& g) {
            fill_gradient_round_rect(&g, {0, 0, 101, 4}, red, blue, platform::LinearGradientMode::Horizontal, 0, 0,
                                     101, 4, 0, factors);
        });
    };
    const Image plain = gradient({});
    EXPECT_GT(red_of(plain.pixel(0, 1)), 240);
    EXPECT_GT(blue_of(plain.pixel(100, 1)), 240);
    EXPECT_NEAR(red_of(plain.pixel(50, 1)), 128, 12);
    EXPECT_TRUE(same_pixels(gradient({0.0f, 1.0f}), plain));
    EXPECT_TRUE(same_pixels(gradient({0.0f, 0.2f, 0.5f, 1.0f}), plain));
    // Blue already at the middle: the blend factors hold at 0, 0.5 and 1.
    const Image blended = gradient({0.0f, 1.0f, 1.0f});
    EXPECT_GT(blue_of(blended.pixel(52, 1)), 235);
    EXPECT_LT(red_of(blended.pixel(52, 1)), 20);
}

TEST(WidgetDrawing, GradientFillsOnlyItsAreaAndNeedsAGradientRectangle) {
    const Image circle = drawn(40, 40, [](Graphics& g) {
        g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        fill_gradient_round_rect(&g, {0, 0, 40, 40}, red, red, platform::LinearGradientMode::Vertical, 10, 10, 16,
                                 16, 8);
    });
    EXPECT_EQ(circle.pixel(18, 18), red);
    EXPECT_LT(alpha_of(circle.pixel(10, 10)), 128);
    EXPECT_EQ(circle.pixel(5, 18), 0u);

    Image none(10, 10);
    Graphics g(none);
    EXPECT_FALSE(fill_gradient_round_rect(&g, {0, 0, 0, 10}, red, blue, platform::LinearGradientMode::Horizontal, 0,
                                          0, 10, 10));
    g.flush();
    EXPECT_EQ(none.pixel(5, 5), 0u);
}

TEST(WidgetDrawing, DashedLinesHaveGapsAndSolidOnesNone) {
    auto line = [](int32_t dash_style) {
        return drawn(60, 10, [&](Graphics& g) { draw_line(&g, red, 0, 5, 60, 5, 1, dash_style); });
    };
    auto lit = [](const Image& picture) {
        int count = 0;
        for (int x = 0; x < 60; ++x) count += alpha_of(picture.pixel(x, 5)) > 128;
        return count;
    };
    EXPECT_EQ(lit(line(0)), 60);
    for (int32_t style : {1, 2, 3, 4}) {
        const int on = lit(line(style));
        EXPECT_GT(on, 10) << style;
        EXPECT_LT(on, 55) << style;
    }
    EXPECT_EQ(line(0).pixel(30, 2), 0u);
}

TEST(WidgetDrawing, PolygonOutlinesThePointsAndAnEmptyListDrawsNothing) {
    const std::vector<Point> box{{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    const Image outline = drawn(20, 20, [&](Graphics& g) { draw_polygon(&g, blue, box, 0); });
    EXPECT_EQ(outline.pixel(7, 2), blue);
    EXPECT_EQ(outline.pixel(2, 7), blue);
    EXPECT_EQ(outline.pixel(7, 7), 0u);
    const Image empty = drawn(20, 20, [](Graphics& g) { draw_polygon(&g, blue, {}, 2); });
    EXPECT_TRUE(same_pixels(empty, Image(20, 20)));
}

TEST(WidgetDrawing, ImagePartDefaultsToTheWholePictureAtItsSize) {
    Image picture(4, 3);
    picture.clear(red);
    picture.set_pixel(3, 2, blue);
    const Image whole = drawn(10, 10, [&](Graphics& g) { EXPECT_TRUE(draw_image_part(&g, &picture, 5, 6)); });
    EXPECT_EQ(whole.pixel(5, 6), red);
    EXPECT_EQ(whole.pixel(8, 8), blue);
    EXPECT_EQ(whole.pixel(9, 8), 0u);
    // The right column alone, unscaled.
    const Image part = drawn(10, 10, [&](Graphics& g) { draw_image_part(&g, &picture, 0, 0, 1, 3, 3, 0, 1, 3); });
    EXPECT_EQ(part.pixel(0, 2), blue);
    EXPECT_EQ(part.pixel(1, 2), 0u);

    // A source reaching past the picture draws only the picture's part.
    const Image beyond = drawn(10, 10, [&](Graphics& g) { draw_image_part(&g, &picture, 0, 0, 8, 6, 0, 0, 8, 6); });
    EXPECT_EQ(beyond.pixel(3, 2), blue);
    EXPECT_EQ(beyond.pixel(4, 2), 0u);
    EXPECT_EQ(beyond.pixel(1, 4), 0u);

    Image target(2, 2);
    Graphics g(target);
    EXPECT_FALSE(draw_image_part(&g, nullptr, 0, 0));
    EXPECT_FALSE(draw_image_part(&g, &picture, 0, 0, 2, 2, 10, 10, 2, 2));
    EXPECT_EQ(image_width(&picture), 4);
    EXPECT_EQ(image_height(&picture), 3);
    EXPECT_EQ(image_width(nullptr), 0);
}

class WidgetTextDrawing : public ::testing::Test {
protected:
    void SetUp() override { init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"DejaVu Sans")); }
};

TEST_F(WidgetTextDrawing, ColouredTextLeavesTheStyleAsItWas) {
    FontSpec font_spec = make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineNear, std::nullopt, 16, 0xFFFFFFFF);
    TextStyle style = make_text_style(font_spec);
    const WideText text = WideText::from_utf16(u"HHHH");
    auto reddest = [](const Image& p) {
        int best = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const uint32_t c = p.straight_pixel(x, y);
                if (alpha_of(c) > 200 && red_of(c) > 200 && blue_of(c) < 40) ++best;
            }
        return best;
    };
    const Image coloured = drawn(80, 30, [&](Graphics& g) {
        draw_text_coloured(&g, style, text, make_rect_f(0, 0, 80, 30), red);
    });
    EXPECT_GT(reddest(coloured), 10);
    EXPECT_EQ(style.brush, 0xFFFFFFFFu);
    const Image own = drawn(80, 30, [&](Graphics& g) { draw_text(&g, style, text, make_rect_f(0, 0, 80, 30), true); });
    EXPECT_EQ(reddest(own), 0);
    // Without a rectangle the text is placed by draw_text itself.
    const Image placed = drawn(80, 30, [&](Graphics& g) { draw_text_coloured(&g, style, text, std::nullopt, red); });
    EXPECT_GT(reddest(placed), 10);
}

TEST(WidgetDrawingGolden, Primitives) {
    const Image picture = drawn(160, 60, [](Graphics& g) {
        g.clear(0xFF202830);
        g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        fill_round_rect(&g, 0xFF3080C0, 4, 4, 40, 24, 6);
        draw_round_rect_outline(&g, 0xFFFFFFFF, 4, 32, 40, 24, 8, 2);
        fill_gradient_round_rect(&g, {50, 4, 50, 52}, 0xFFE04040, 0xFF40E040, platform::LinearGradientMode::Vertical,
                                 50, 4, 50, 52, 10, {0.0f, 0.3f, 1.0f});
        draw_line(&g, 0xFFFFC000, 106, 8, 156, 8, 2, 1);
        draw_line(&g, 0xFFFFC000, 106, 16, 156, 16, 1, 0);
        draw_polygon(&g, 0xFF00FFFF, {{110, 54}, {130, 24}, {150, 54}}, 2);
    });
    EXPECT_TRUE(matches_golden("drawing_primitives", picture));
}

}  // namespace
