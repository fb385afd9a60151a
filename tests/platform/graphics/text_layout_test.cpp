#include "platform/graphics/text_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "platform/graphics/font_registry.h"

namespace platform {
namespace {

std::shared_ptr<const Font> dejavu(float px = 16, int style = FontRegular) {
    auto font = make_font("DejaVu Sans", px, style);
    EXPECT_TRUE(font);
    return font;
}

TEST(FontRegistry, FamilyLookupIsExact) {
    EXPECT_TRUE(font_family_exists("DejaVu Sans"));
    EXPECT_TRUE(font_family_exists("dejavu sans"));
    EXPECT_FALSE(font_family_exists("DejaVu"));
    EXPECT_FALSE(font_family_exists("No Such Family 123"));
    EXPECT_FALSE(font_family_exists(""));
    EXPECT_FALSE(make_font("No Such Family 123", 12, 0));
    EXPECT_FALSE(make_font("DejaVu Sans", 0, 0));
}

TEST(FontRegistry, WindowsCjkDefaultResolvesToAnInstalledCjkFamily) {
    auto resolved = resolve_font_family("微软雅黑");
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->scope, FontScope::Installed);
    EXPECT_NE(resolved->family, "微软雅黑");
    auto font = make_font("微软雅黑", 14, 0);
    ASSERT_TRUE(font);
    const TextMeasure m = measure_string(u"中文", *font, TextFormat::generic_typographic());
    EXPECT_GT(m.box.w, 20);
}

// DejaVu Sans with its family renamed: a font no system has installed.
std::vector<uint8_t> renamed_font() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string from = "DejaVu Sans", to = "Priv8Font A";
    for (size_t i = 0; i + from.size() * 2 <= bytes.size(); ++i) {
        bool ascii = true, wide = true;
        for (size_t k = 0; k < from.size(); ++k) {
            ascii = ascii && bytes[i + k] == static_cast<uint8_t>(from[k]);
            wide = wide && bytes[i + 2 * k] == 0 && bytes[i + 2 * k + 1] == static_cast<uint8_t>(from[k]);
        }
        for (size_t k = 0; k < from.size() && ascii; ++k) bytes[i + k] = static_cast<uint8_t>(to[k]);
        for (size_t k = 0; k < from.size() && wide; ++k) bytes[i + 2 * k + 1] = static_cast<uint8_t>(to[k]);
    }
    return bytes;
}

TEST(FontRegistry, PrivateFontFromBytesSuppliesAMissingFamily) {
    const auto bytes = renamed_font();
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(font_family_exists("Priv8Font A"));
    EXPECT_TRUE(add_private_font_memory(bytes));
    auto resolved = resolve_font_family("Priv8Font A");
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->scope, FontScope::Private);
    auto font = make_font("Priv8Font A", 16, 0);
    ASSERT_TRUE(font);
    const auto fmt = TextFormat::generic_typographic();
    EXPECT_NEAR(measure_string(u"Hello", *font, fmt).box.w, measure_string(u"Hello", *dejavu(), fmt).box.w, 0.5);
    const uint8_t junk[] = {1, 2, 3};
    EXPECT_FALSE(add_private_font_memory(junk));
    EXPECT_FALSE(add_private_font_file("/nonexistent/font.ttf"));
}

struct MeasureCase {
    const char* name;
    std::u16string text;
    RectF layout;
    uint32_t flags;
    float min_w, max_w;
    int lines;
};

TEST(TextLayout, MeasureTable) {
    auto font = dejavu(16);
    auto cjk = make_font("WenQuanYi Micro Hei", 16, 0);
    ASSERT_TRUE(cjk);
    const float one_line = measure_string(u"x", *font, TextFormat::generic_typographic()).box.h;
    const MeasureCase cases[] = {
        {"empty text", u"", {}, 0, 0, 0, 0},
        {"stops at NUL", std::u16string(u"ab\0cdefgh", 9), {}, 0, 10, 25, 1},
        {"trailing spaces count", u"ab   ", {}, MeasureTrailingSpaces, 25, 45, 1},
        {"no-wrap keeps one line", u"one two three four five", {0, 0, 60, 200}, NoWrap, 59, 60, 1},
        {"wrap breaks lines", u"one two three four five", {0, 0, 60, 200}, 0, 20, 60, 5},
    };
    for (const auto& c : cases) {
        TextFormat f = TextFormat::generic_typographic();
        f.flags = c.flags;
        const TextMeasure m = measure_string(c.text, *font, f, c.layout);
        EXPECT_GE(m.box.w, c.min_w) << c.name;
        EXPECT_LE(m.box.w, c.max_w) << c.name;
        EXPECT_EQ(m.lines, c.lines) << c.name;
        if (c.lines > 0) {
            EXPECT_NEAR(m.box.h, one_line * c.lines, c.lines) << c.name;
        }
    }
    const TextMeasure ideograph = measure_string(u"中", *cjk, TextFormat::generic_typographic());
    EXPECT_NEAR(ideograph.box.w, 16, 1.5);
    EXPECT_EQ(ideograph.lines, 1);
}

TEST(TextLayout, DefaultFormatPadsBySixthOfEm) {
    auto font = dejavu(18);
    const float typographic = measure_string(u"Hello", *font, TextFormat::generic_typographic()).box.w;
    const float padded = measure_string(u"Hello", *font, TextFormat::generic_default()).box.w;
    EXPECT_NEAR(padded - typographic, 6, 0.01);
}

TEST(TextLayout, AlignmentPlacesTheBox) {
    auto font = dejavu(16);
    TextFormat f = TextFormat::generic_typographic();
    const RectF box{10, 20, 200, 60};
    const TextMeasure near = measure_string(u"Hi", *font, f, box);
    f.alignment = StringAlignment::Center;
    f.line_alignment = StringAlignment::Center;
    const TextMeasure centre = measure_string(u"Hi", *font, f, box);
    f.alignment = StringAlignment::Far;
    f.line_alignment = StringAlignment::Far;
    const TextMeasure far = measure_string(u"Hi", *font, f, box);
    EXPECT_FLOAT_EQ(near.box.x, 10);
    EXPECT_FLOAT_EQ(near.box.y, 20);
    EXPECT_NEAR(centre.box.x + centre.box.w / 2, 110, 0.5);
    EXPECT_NEAR(centre.box.y + centre.box.h / 2, 50, 0.5);
    EXPECT_NEAR(far.box.x + far.box.w, 210, 0.5);
    EXPECT_NEAR(far.box.y + far.box.h, 80, 0.5);
}

TEST(TextLayout, VerticalTextSwapsTheAxes) {
    auto font = dejavu(16);
    TextFormat f = TextFormat::generic_typographic();
    const TextMeasure across = measure_string(u"Vertical", *font, f);
    f.flags |= DirectionVertical;
    const TextMeasure down = measure_string(u"Vertical", *font, f);
    EXPECT_FLOAT_EQ(down.box.w, across.box.h);
    EXPECT_FLOAT_EQ(down.box.h, across.box.w);
}

TEST(TextLayout, CharacterRangesFollowTheText) {
    auto font = dejavu(16);
    const auto f = TextFormat::generic_typographic();
    const auto boxes = measure_character_ranges(u"abcdef", *font, f, {}, {{0, 1}, {3, 3}, {10, 2}});
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_FLOAT_EQ(boxes[0].x, 0);
    EXPECT_GT(boxes[0].w, 5);
    EXPECT_GT(boxes[1].x, boxes[0].x + boxes[0].w);
    EXPECT_FLOAT_EQ(boxes[2].w, 0);
}

int ink_in(const Surface& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += (s.pixel(x, y) >> 24) > 64;
    return n;
}

TEST(TextLayout, DrawingLandsInTheAlignedPlaceAndIsClipped) {
    auto font = dejavu(16);
    Surface s(200, 40);
    Graphics g(s);
    TextFormat f = TextFormat::generic_default();
    f.alignment = StringAlignment::Far;
    f.line_alignment = StringAlignment::Center;
    draw_string(g, u"Right", *font, f, {0, 0, 200, 40}, SolidBrush{0xFFFFFFFF});
    EXPECT_GT(ink_in(s, 150, 0, 200, 40), 20);
    EXPECT_EQ(ink_in(s, 0, 0, 120, 40), 0);

    Surface t(100, 40);
    Graphics h(t);
    draw_string(h, u"WWWWWWWWWWWW", *font, TextFormat::generic_typographic(), {0, 0, 50, 40},
                SolidBrush{0xFFFFFFFF});
    EXPECT_EQ(ink_in(t, 51, 0, 100, 40), 0);
    EXPECT_GT(ink_in(t, 0, 0, 50, 40), 20);
}

TEST(TextLayout, VerticalDrawingRunsDownwards) {
    auto font = dejavu(16);
    Surface s(40, 200);
    Graphics g(s);
    TextFormat f = TextFormat::generic_typographic();
    f.flags = DirectionVertical;
    draw_string(g, u"Downwards", *font, f, {0, 0, 40, 200}, SolidBrush{0xFFFFFFFF});
    EXPECT_GT(ink_in(s, 0, 50, 40, 60), 5);
    EXPECT_EQ(ink_in(s, 0, 150, 40, 200), 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(TextLayout, FontHeightGrowsWithSize) {
    const float small = dejavu(10)->height();
    const float large = dejavu(20)->height();
    EXPECT_GT(small, 9);
    EXPECT_NEAR(large / small, 2, 0.2);
}

TEST(ThreadedTextLayout, AnotherThreadMeasuresAndDrawsWithItsOwnContext) {
    auto font = dejavu(16);
    const TextMeasure here = measure_string(u"Threads", *font, TextFormat::generic_default());
    TextMeasure there;
    Surface picture(100, 30);
    std::thread worker([&] {
        there = measure_string(u"Threads", *font, TextFormat::generic_default());
        Graphics g(picture);
        draw_string(g, u"Threads", *font, TextFormat::generic_default(), {0, 0, 100, 30}, SolidBrush{0xFFFFFFFF});
    });
    Surface here_picture(100, 30);
    Graphics g(here_picture);
    draw_string(g, u"Threads", *font, TextFormat::generic_default(), {0, 0, 100, 30}, SolidBrush{0xFFFFFFFF});
    worker.join();
    EXPECT_FLOAT_EQ(here.box.w, there.box.w);
    EXPECT_FLOAT_EQ(here.box.h, there.box.h);
}

}  // namespace
}  // namespace platform
