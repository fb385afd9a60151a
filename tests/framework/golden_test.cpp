// Golden pictures of the drawing layer, compared with a per-pixel tolerance
// and a bound on the share of differing pixels (fonts and anti-aliasing vary
// between machines). PLAYER_UPDATE_GOLDEN=1 rewrites them instead; see
// scripts/regenerate-golden.
#include <gtest/gtest.h>

#include "golden_picture.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "framework/draw.h"
#include "framework/fonts.h"
#include "framework/text_style.h"
#include "platform/graphics/picture_codec.h"

namespace {

Image render(int w, int h, const std::function<void(Graphics&)>& draw) {
    Image picture(w, h);
    picture.clear(0xFF202830);
    Graphics g(picture);
    draw(g);
    g.flush();
    return picture;
}

TEST(Golden, Primitives) {
    const Image picture = render(160, 100, [](Graphics& g) {
        fill_rect(&g, 0xFF3080C0, 10, 10, 40, 30);
        draw_rect_outline(&g, 0xFFFFFFFF, 60, 10, 40, 30, 2);
        g.set_smoothing_mode(platform::SmoothingMode::HighQuality);
        g.fill_path(platform::SolidBrush{0xC0E0A020}, add_round_rect_path(110, 10, 40, 30, 8));
        g.fill_ellipse(platform::SolidBrush{0xFF40C060}, {10, 50, 40, 40});
        platform::Pen dashed = platform::solid_pen(0xFFFFFFFF, 2);
        dashed.dash = platform::DashStyle::Dash;
        g.draw_line(dashed, {60, 55}, {150, 90});
        g.draw_path(platform::solid_pen(0xFFFF4040, 1, platform::PenUnit::Pixel), add_round_rect_path(60, 50, 90, 40, 10));
    });
    EXPECT_TRUE(matches_golden("framework", "primitives", picture, {48, 0.005}));
}

TEST(Golden, GradientsAndNineGrid) {
    Image skin(40, 40);
    skin.clear(0xFF808080);
    for (int i = 0; i < 40; ++i) {
        for (int k = 0; k < 10; ++k) {
            skin.set_pixel(i, k, 0xFFC04040);
            skin.set_pixel(k, i, 0xFF4040C0);
        }
    }
    const Image picture = render(200, 120, [&skin](Graphics& g) {
        draw_nine_grid(&g, &skin, 5, 5, 100, 60, {10, 10, 10, 10});
        Image area(200, 120);
        fill_gradient(&area, &g, 0xFFFFC000);
        draw_nine_grid(&g, &skin, 110, 5, 60, 40, {10, 10, 10, 10}, 50);
    });
    EXPECT_TRUE(matches_golden("framework", "gradients_nine_grid", picture, {48, 0.005}));
}

TEST(Golden, ImageAlpha) {
    Image tile(20, 20);
    tile.clear(0xFFE04080);
    const Image picture = render(140, 40, [&tile](Graphics& g) {
        for (int i = 0; i < 5; ++i) {
            draw_image_alpha(&tile, &g, {.dst_x = 10.0f + i * 25, .dst_y = 10, .transparency = i * 20});
        }
    });
    EXPECT_TRUE(matches_golden("framework", "image_alpha", picture, {8, 0.0}));
}

void draw_text_cases(Graphics& g, const WideText& family, const std::u16string& sample) {
    const std::pair<FontStyleBits, RectF> cases[] = {
        {FontStyleBit::AlignNear | FontStyleBit::LineCenter, {10, 5, 240, 24}},
        {FontStyleBit::AlignCenter | FontStyleBit::LineCenter, {10, 32, 240, 24}},
        {FontStyleBit::AlignFar | FontStyleBit::LineCenter, {10, 59, 240, 24}},
        {FontStyleBit::AlignNear | FontStyleBit::Shadow, {10, 86, 240, 24}},
    };
    for (const auto& [bits, rect] : cases) {
        FontSpec font_spec = make_font_spec(bits, family, 15, 0xFFFFFFFF, 0xFFFF8000);
        TextStyle style = make_text_style(font_spec);
        fill_rect(&g, 0xFF303840, static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w), static_cast<int>(rect.h));
        draw_text(&g, style, WideText::from_utf16(sample), rect, true);
    }
    FontSpec trimmed_spec = make_font_spec(FontStyleBit::AlignNear, family, 15, 0xFFFFFF80);
    TextStyle trimmed = make_text_style(trimmed_spec, true);
    draw_text(&g, trimmed, WideText::from_utf16(sample + sample + sample), {10, 113, 120, 22}, true);
    FontSpec vertical_spec = make_font_spec(FontStyleBit::Vertical | FontStyleBit::AlignCenter, family, 15, 0xFF80FFFF);
    TextStyle vertical = make_text_style(vertical_spec);
    draw_text(&g, vertical, WideText::from_utf16(sample), {260, 5, 30, 130}, true);
}

TEST(Golden, LatinText) {
    init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"DejaVu Sans"));
    const Image picture = render(300, 140, [](Graphics& g) {
        g.set_text_rendering_hint(platform::TextRenderingHint::AntiAlias);
        draw_text_cases(g, WideText::from_utf16(u"DejaVu Sans"), u"Sound 123");
    });
    EXPECT_TRUE(matches_golden("framework", "text_latin", picture, {64, 0.01}));
}

TEST(Golden, ChineseText) {
    init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
    const Image picture = render(300, 140, [](Graphics& g) {
        draw_text_cases(g, WideText::from_utf16(u"微软雅黑"), u"默认播放列表");
    });
    EXPECT_TRUE(matches_golden("framework", "text_chinese", picture, {64, 0.01}));
}

}  // namespace
