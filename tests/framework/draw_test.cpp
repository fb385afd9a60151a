#include "framework/draw.h"

#include <gtest/gtest.h>

namespace {

constexpr ARGB kRed = 0xFFFF0000;

TEST(Draw, FillRectDefaultsToOriginAndRefusesNullGraphics) {
    Image s(10, 10);
    Graphics g(s);
    EXPECT_TRUE(fill_rect(&g, kRed, std::nullopt, std::nullopt, 3, 2));
    EXPECT_EQ(s.pixel(0, 0), kRed);
    EXPECT_EQ(s.pixel(2, 1), kRed);
    EXPECT_EQ(s.pixel(3, 1), 0u);
    EXPECT_FALSE(fill_rect(nullptr, kRed, 0, 0, 3, 2));
}

TEST(Draw, OutlinePenWidthZeroIsOnePixel) {
    for (std::optional<int32_t> width : {std::optional<int32_t>(), std::optional<int32_t>(0), std::optional<int32_t>(1)}) {
        Image s(10, 10);
        Graphics g(s);
        EXPECT_TRUE(draw_rect_outline(&g, kRed, 1, 1, 6, 6, width));
        EXPECT_EQ(s.pixel(1, 4), kRed);
        EXPECT_EQ(s.pixel(2, 4), 0u);
        EXPECT_EQ(s.pixel(7, 4), kRed);
    }
}

TEST(Draw, IconDefaultsTo16Pixels) {
    Image icon(4, 4);
    icon.clear(kRed);
    Image s(20, 20);
    Graphics g(s);
    EXPECT_TRUE(draw_icon(&g, &icon, 2, 2));
    EXPECT_EQ(s.pixel(17, 17), kRed);
    EXPECT_EQ(s.pixel(18, 18), 0u);
    EXPECT_FALSE(draw_icon(&g, nullptr));
}

TEST(Draw, ImageAlphaSizesAndTransparency) {
    EXPECT_FLOAT_EQ(transparency_alpha(std::nullopt), 1);
    EXPECT_FLOAT_EQ(transparency_alpha(0), 1);
    EXPECT_FLOAT_EQ(transparency_alpha(25), 0.75f);
    EXPECT_FLOAT_EQ(transparency_alpha(100), 0);
    Image image(10, 10);
    image.clear(kRed);
    Image s(120, 20);
    Graphics g(s);
    EXPECT_TRUE(draw_image_alpha(&image, &g, {.dst_x = 0, .dst_y = 0, .dst_w = 99.6f, .dst_h = 10}));
    EXPECT_EQ(s.pixel(98, 5), kRed);
    EXPECT_EQ(s.pixel(99, 5), 0u);
    EXPECT_TRUE(draw_image_alpha(&image, &g, {.dst_x = 0, .dst_y = 10, .transparency = 25}));
    EXPECT_NEAR(static_cast<int>(s.pixel(5, 15) >> 24), 191, 1);
    EXPECT_EQ(s.pixel(10, 15), 0u);  // the image's own size
    EXPECT_FALSE(draw_image_alpha(nullptr, &g));
}

TEST(Draw, RoundRectPathArcs) {
    const platform::Path path = add_round_rect_path(0, 0, 100, 40, 8);
    ASSERT_EQ(path.segments().size(), 5u);
    const platform::RectF boxes[] = {{0, 0, 16, 16}, {84, 0, 16, 16}, {84, 24, 16, 16}, {0, 24, 16, 16}};
    const float starts[] = {180, 270, 0, 90};
    for (int i = 0; i < 4; ++i) {
        const auto& s = path.segments()[i];
        EXPECT_EQ(s.kind, platform::PathSegment::Kind::Arc);
        EXPECT_FLOAT_EQ(s.box.x, boxes[i].x);
        EXPECT_FLOAT_EQ(s.box.y, boxes[i].y);
        EXPECT_FLOAT_EQ(s.box.w, 16);
        EXPECT_FLOAT_EQ(s.start_deg, starts[i]);
        EXPECT_FLOAT_EQ(s.sweep_deg, 90);
    }
    EXPECT_EQ(path.segments()[4].kind, platform::PathSegment::Kind::Close);
    EXPECT_EQ(path.fill_mode(), platform::FillMode::Alternate);
}

TEST(Draw, NineGridPartTable) {
    const auto parts = nine_grid_parts(0, 0, 100, 60, {10, 10, 10, 10}, 40, 40);
    const NineGridPart expected[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}},    {{10, 0, 80, 10}, {10, 0, 20, 10}},
        {{90, 0, 10, 10}, {30, 0, 10, 10}},  {{0, 10, 10, 40}, {0, 10, 10, 20}},
        {{10, 10, 80, 40}, {10, 10, 20, 20}}, {{90, 10, 10, 40}, {30, 10, 10, 20}},
        {{0, 50, 10, 10}, {0, 30, 10, 10}},  {{10, 50, 80, 10}, {10, 30, 20, 10}},
        {{90, 50, 10, 10}, {30, 30, 10, 10}},
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(parts[i].dst, expected[i].dst) << i;
        EXPECT_EQ(parts[i].src, expected[i].src) << i;
    }
}

TEST(Draw, NineGridKeepsCornersAndSkipsNegativeParts) {
    Image image(40, 40);
    image.clear(0xFF0000FF);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) image.set_pixel(x, y, kRed);
    Image s(100, 60);
    Graphics g(s);
    draw_nine_grid(&g, &image, 0, 0, 100, 60, {10, 10, 10, 10});
    EXPECT_EQ(s.pixel(9, 9), kRed);
    EXPECT_EQ(s.pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(s.pixel(99, 59), 0xFF0000FFu);
    Image faded(100, 60);
    Graphics h(faded);
    draw_nine_grid(&h, &image, 0, 0, 100, 60, {10, 10, 10, 10}, 40);
    EXPECT_NEAR(static_cast<int>(faded.pixel(50, 30) >> 24), 102, 1);
    Image narrow(20, 20);
    Graphics n(narrow);
    draw_nine_grid(&n, &image, 0, 0, 15, 20, {10, 10, 10, 10});  // middle column would be -5 wide
    EXPECT_EQ(narrow.pixel(2, 2), kRed);          // corners keep their size
    EXPECT_EQ(narrow.pixel(12, 2), 0xFF0000FFu);
}

TEST(Draw, GradientFadesInAlongRightAndBottom) {
    Image picture(300, 200);
    Image s(300, 200);
    Graphics g(s);
    fill_gradient(&picture, &g, kRed);
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 250; x += 7) ASSERT_EQ(s.pixel(x, y), 0u) << x << "," << y;
    EXPECT_GT(static_cast<int>(s.pixel(299, 100) >> 24), 240);
    EXPECT_GT(static_cast<int>(s.pixel(100, 199) >> 24), 240);
    EXPECT_LT(static_cast<int>(s.pixel(252, 100) >> 24), 20);
}

}  // namespace
