#include "framework/text_style.h"

#include <gtest/gtest.h>

#include "framework/fonts.h"
#include "framework/toolkit_defaults.h"

namespace {

using platform::StringAlignment;

class TextStyleTest : public ::testing::Test {
protected:
    void SetUp() override { init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"DejaVu Sans")); }
};

TEST(TextStyleRules, StyleBitsMapToAlignmentFontAndFlags) {
    struct Row {
        const char* rule;
        FontStyleBits bits;
        StringAlignment align, line;
        int font_style;
    };
    const Row rows[] = {
        {"bold and centred both ways", 0x41, StringAlignment::Center, StringAlignment::Center, platform::FontBold},
        {"far both ways", 0x80, StringAlignment::Far, StringAlignment::Far, 0},
        {"near and near", 0x21, StringAlignment::Near, StringAlignment::Near, platform::FontBold},
        {"near, centred lines", 0x220, StringAlignment::Near, StringAlignment::Center, 0},
        {"lowest bit wins", 32 | 128 | 512 | 1024, StringAlignment::Near, StringAlignment::Center, 0},
        {"no bits is near", 0, StringAlignment::Near, StringAlignment::Near, 0},
        {"strikeout and underline swap", 4 | 8 | 2, StringAlignment::Near, StringAlignment::Near,
         platform::FontStrikeout | platform::FontUnderline | platform::FontItalic},
    };
    for (const Row& r : rows) {
        const TextAlignment a = text_alignment_for(r.bits);
        EXPECT_EQ(a.alignment, r.align) << r.rule;
        EXPECT_EQ(a.line_alignment, r.line) << r.rule;
        EXPECT_EQ(font_style_for(r.bits), r.font_style) << r.rule;
    }
    EXPECT_EQ(string_format_flags_for(0, false), 0xC00u);
    EXPECT_EQ(string_format_flags_for(0, true), 0x1C00u);
    EXPECT_EQ(string_format_flags_for(2048, false), 0xC02u);
}

TEST(TextStyleRules, GlowSizeIsAThird) {
    EXPECT_EQ(glow_size_for(90, 18), (Size{30, 6}));
    EXPECT_EQ(glow_size_for(100, 20), (Size{33, 6}));
    EXPECT_EQ(glow_size_for(2, 20), (Size{0, 6}));
}

TEST_F(TextStyleTest, SizeZeroSpecIsReplacedByTheDefaults) {
    FontSpec font_spec;
    TextStyle style = make_text_style(font_spec);
    EXPECT_EQ(font_spec.size, 13);
    EXPECT_EQ(font_spec.style, 576);
    EXPECT_EQ(font_spec.colour, 0xFFFFFFFFu);
    EXPECT_EQ(font_spec.family.to_utf16(), u"DejaVu Sans");
    ASSERT_TRUE(style.font);
    EXPECT_FLOAT_EQ(style.font->size_px(), 13);
    EXPECT_EQ(style.format->alignment, StringAlignment::Center);
    EXPECT_EQ(style.font_spec.size, 13);
}

TEST_F(TextStyleTest, ShadowBitGivesShadowBrush) {
    FontSpec with = make_font_spec(0x1220);
    FontSpec without = make_font_spec(0x220);
    TextStyle a = make_text_style(with);
    TextStyle b = make_text_style(without);
    EXPECT_EQ(a.shadow, 1);
    EXPECT_EQ(a.shadow_brush, std::optional<ARGB>(0x0A000000));
    EXPECT_EQ(b.shadow, 0);
    EXPECT_FALSE(b.shadow_brush);
    EXPECT_EQ(make_text_style(without, true).format->flags, 0x1C00u);
    EXPECT_TRUE(make_text_style(without, false, true).format->typographic);
}

TEST_F(TextStyleTest, UnknownFamilyMeasuresNothingAndDrawsNothing) {
    FontSpec font_spec = make_font_spec(0, WideText::from_utf16(u"No Such Family 42"));
    TextStyle style = make_text_style(font_spec);
    EXPECT_FALSE(style.font);
    EXPECT_EQ(measure_text(WideText::from_utf16(u"abc"), style), (Size{0, 0}));
    Image s(50, 20);
    Graphics g(s);
    draw_text(&g, style, WideText::from_utf16(u"abc"), {0, 0, 50, 20}, true);
    for (int x = 0; x < 50; ++x) ASSERT_EQ(s.pixel(x, 10), 0u);
}

TEST_F(TextStyleTest, FreeClearsEverythingEvenWithoutShadow) {
    FontSpec font_spec = make_font_spec(0x220);
    TextStyle style = make_text_style(font_spec);
    free_text_style(style);
    EXPECT_FALSE(style.font);
    EXPECT_FALSE(style.format);
    EXPECT_FALSE(style.brush);
    EXPECT_EQ(style.shadow, 0);
    EXPECT_EQ(style.font_spec.size, 0);
    EXPECT_TRUE(style.font_spec.family.to_utf16().empty());
}

TEST_F(TextStyleTest, MeasuringStopsAtAStoredNul) {
    FontSpec font_spec = make_font_spec(0x21);
    TextStyle style = make_text_style(font_spec);
    WideText cut = WideText::from_utf16(u"abc");
    cut.append_char(0);
    cut.append_bytes(std::string("d\0e\0f\0", 6));
    EXPECT_EQ(measure_text(cut, style), measure_text(WideText::from_utf16(u"abc"), style));
    const Size size = measure_text(WideText::from_utf16(u"abc"), style);
    EXPECT_GT(size.w, 15);
    EXPECT_GT(size.h, 10);
}

int ink(const Image& s, int x0, int y0, int x1, int y1, uint32_t min_alpha = 1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s.width(), x1); ++x) n += (s.pixel(x, y) >> 24) >= min_alpha;
    return n;
}

TEST_F(TextStyleTest, GlowLiesBehindMeasuredCentredText) {
    FontSpec font_spec = make_font_spec(64 | 512 | 4096, std::nullopt, 16, 0xFFFFFFFF, 0xFF000000);
    TextStyle style = make_text_style(font_spec);
    Image s(300, 60);
    Graphics g(s);
    draw_text(&g, style, WideText::from_utf16(u"Glow"), {0, 0, 300, 60}, false);
    // Text and glow sit in the middle; the glow does not start at the left edge.
    EXPECT_EQ(ink(s, 0, 0, 100, 60), 0);
    EXPECT_GT(ink(s, 120, 10, 180, 50), 50);
}

}  // namespace
