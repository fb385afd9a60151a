#include "framework/value_records.h"

#include "framework/toolkit_defaults.h"

#include <gtest/gtest.h>

namespace {

TEST(MakeArgb, SwapsRedAndBlueAndAddsAlpha) {
    struct Case { ColourValue colour; std::optional<int32_t> alpha; ARGB expected; };
    const Case cases[] = {
        {0x00FFFFFF, std::nullopt, 0xFFFFFFFF},
        {0, 10, 0x0A000000},
        {0x000000FF, std::nullopt, 0xFFFF0000},   // red as a ColourValue
        {0x12345678, 255, 0xFF785634},            // top byte dropped
        {0x00FFFFFF, 0, 0x00FFFFFF},              // given 0 is transparent, not "omitted"
        {0x00FFFFFF, 256, 0x00FFFFFF},            // only the low eight bits of alpha
    };
    for (const auto& c : cases) EXPECT_EQ(make_argb(c.colour, c.alpha), c.expected) << std::hex << c.colour;
}

TEST(PackArgb, ChannelsReadBack) {
    ARGB c = pack_argb(255, 1, 2, 3);
    EXPECT_EQ(c, 0xFF010203u);
    EXPECT_EQ(argb_alpha(c), 255);
    EXPECT_EQ(argb_red(c), 1);
    EXPECT_EQ(argb_green(c), 2);
    EXPECT_EQ(argb_blue(c), 3);
    EXPECT_EQ(pack_argb(0x1FF, -1, 256, 0), 0xFFFF0000u);
}

TEST(PackPoint, HalvesDoNotBleed) {
    EXPECT_EQ(static_cast<uint32_t>(pack_point({-1, 5})), 0x0005FFFFu);
    EXPECT_EQ(static_cast<uint32_t>(pack_point({3, -2})), 0xFFFE0003u);
}

TEST(Rects, EdgesAndConversions) {
    EXPECT_EQ(rect_from_edges({10, 20, 110, 70}), (Rect{10, 20, 100, 50}));
    EXPECT_EQ(rect_from_edges({110, 70, 10, 20}), (Rect{110, 70, -100, -50}));
    EXPECT_EQ(rect_to_rectf({1, -2, 3, 4}), (RectF{1.f, -2.f, 3.f, 4.f}));
    Point p{10, 10};
    EXPECT_EQ(subtract_point(p, Rect{3, 4, 99, 99}), (Point{7, 6}));
    EXPECT_EQ(p, (Point{7, 6}));
}

TEST(MakeFontSpec, OmittedFieldsTakeTheDefaultsAndTheFamilyIsCopied) {
    WideText family;
    family.set_ansi("Sans");
    default_family_text(family);
    set_standard_toolkit_defaults();

    FontSpec font_spec = make_font_spec();
    EXPECT_EQ(font_spec.style, 576);
    EXPECT_EQ(font_spec.family.to_ansi(), "Sans");
    EXPECT_EQ(font_spec.size, 13);
    EXPECT_EQ(font_spec.colour, 0xFFFFFFFFu);
    EXPECT_EQ(font_spec.shadow_colour, 0x0A000000u);

    WideText mine;
    mine.set_ansi("Mine");
    FontSpec given = make_font_spec(0, mine, 20, 0, 0);
    mine.set_ansi("Changed");
    EXPECT_EQ(given.family.to_ansi(), "Mine");
    EXPECT_EQ(given.style, 0);
    EXPECT_EQ(given.colour, 0u);

    FontSpec copy = given;
    copy.family.set_ansi("Other");
    EXPECT_EQ(given.family.to_ansi(), "Mine");
}

TEST(ToolkitDefaults, FamilyIsNeverShared) {
    WideText family;
    family.set_ansi("A");
    default_family_text(family);
    family.set_ansi("B");
    WideText read = default_family_text();
    read.set_ansi("C");
    EXPECT_EQ(default_family_text().to_ansi(), "A");
}

TEST(ToolkitDefaults, StandardValues) {
    set_standard_toolkit_defaults();
    EXPECT_EQ(text_rendering_hint(), 4);
    EXPECT_EQ(default_font_size(), 13);
    EXPECT_EQ(default_text_colour(), 0xFFFFFFFFu);
    EXPECT_EQ(default_shadow_colour(), 0x0A000000u);
    EXPECT_EQ(default_window_style(), 43);
    EXPECT_EQ(default_font_style(), 576);
    EXPECT_EQ(default_font_size(20), 20);
    EXPECT_EQ(default_font_size(), 20);
}

}  // namespace
