#include "framework/window_backdrop.h"

#include "platform/graphics/blit.h"

#include <gtest/gtest.h>

using platform::PixelRect;
using platform::Surface;

namespace {

constexpr uint32_t inside_colour = 0xFF336699;

// 200 x 120 of one colour, with a band of `band` pixels in colours that
// change from pixel to pixel, as a glow does.
Surface framed(int band) {
    Surface chrome(200, 120);
    chrome.clear(inside_colour);
    for (int y = 0; y < chrome.height(); ++y)
        for (int x = 0; x < chrome.width(); ++x)
            if (std::min({x, y, chrome.width() - 1 - x, chrome.height() - 1 - y}) < band)
                chrome.set_pixel(x, y, 0x80000000u | static_cast<uint32_t>(x * 7 + y * 13) % 0x80u);
    return chrome;
}

TEST(FlatBandWidth, OneRuleARow) {
    struct Case {
        const char* rule;
        Surface chrome;
        std::optional<int32_t> band;
    };
    Surface dot_near_top = framed(5);
    dot_near_top.set_pixel(100, 9, 0xFF000000u);  // 9 from the top edge: the band reaches past it
    Surface dot_near_right = framed(5);
    dot_near_right.set_pixel(192, 60, 0xFF000000u);  // 7 from the right edge
    Surface varied_middle = framed(5);
    varied_middle.set_pixel(60, 50, 0xFF000000u);  // deeper than a quarter of the height
    Surface one_colour(50, 40);
    one_colour.clear(inside_colour);
    const Case cases[] = {
        {"one colour throughout needs no band", std::move(one_colour), 0},
        {"the band is as wide as the border that differs", framed(5), 5},
        {"a pixel nearer the middle widens the band past it", std::move(dot_near_top), 10},
        {"the distance counts from the nearest edge", std::move(dot_near_right), 8},
        {"a band wider than a quarter of a side is no flat colour", std::move(varied_middle), std::nullopt},
        {"a chrome that is all border is no flat colour", framed(40), std::nullopt},
        {"an empty chrome is no flat colour", Surface(0, 0), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(flat_band_width(c.chrome), c.band) << c.rule;
}

// Whatever it keeps, restoring an area writes what a copy from the chrome
// would: inside the target's blit clip and nowhere else.
TEST(WindowBackdrop, RestoresAnyAreaAsACopyOfTheChromeWould) {
    Surface with_band = framed(6);
    Surface varied = framed(6);
    for (int x = 0; x < 200; ++x) varied.set_pixel(x, 60, 0xFF000000u | static_cast<uint32_t>(x));
    const PixelRect areas[] = {{0, 0, 200, 120},  {0, 0, 3, 3},      {190, 100, 30, 30}, {-10, -10, 40, 20},
                               {4, 30, 10, 50},   {50, 40, 100, 30}, {5, 115, 190, 5},   {195, 6, 5, 108}};
    const std::optional<PixelRect> clips[] = {std::nullopt, PixelRect{6, 6, 188, 108}, PixelRect{20, 0, 50, 120}};
    for (const Surface* chrome : {&with_band, &varied}) {
        WindowBackdrop backdrop;
        backdrop.keep(*chrome);
        for (const PixelRect& area : areas)
            for (const std::optional<PixelRect>& clip : clips) {
                Surface restored(200, 120), copied(200, 120);
                restored.clear(0xFF00FF00u);
                copied.clear(0xFF00FF00u);
                restored.set_blit_clip(clip);
                copied.set_blit_clip(clip);
                backdrop.restore(restored, area);
                platform::copy_pixels(copied, area.x, area.y, area.w, area.h, *chrome, area.x, area.y);
                int differing = 0;
                for (int y = 0; y < 120; ++y)
                    for (int x = 0; x < 200; ++x) differing += restored.pixel(x, y) != copied.pixel(x, y);
                EXPECT_EQ(differing, 0) << area.x << "," << area.y << " " << area.w << "x" << area.h;
            }
        for (int y = -1; y <= 120; ++y)
            for (int x = -1; x <= 200; ++x) ASSERT_EQ(backdrop.pixel(x, y), chrome->pixel(x, y)) << x << "," << y;
    }
}

// The framed chrome kept as it is, and with one odd pixel inside its band.
void keep_flat_and_varied(WindowBackdrop& flat, WindowBackdrop& varied) {
    flat.keep(framed(6));
    Surface picture = framed(6);
    picture.set_pixel(100, 60, 0xFF000000u);
    varied.keep(picture);
}

TEST(WindowBackdrop, OneColourOverAnAreaOnlyInsideAFlatChromesBand) {
    WindowBackdrop flat, varied;
    keep_flat_and_varied(flat, varied);
    struct Case {
        const char* rule;
        const WindowBackdrop* backdrop;
        PixelRect area;
        std::optional<uint32_t> colour;
    };
    const Case cases[] = {
        {"inside the band", &flat, {6, 6, 188, 108}, inside_colour},
        {"a pixel into the band", &flat, {5, 6, 10, 10}, std::nullopt},
        {"past the far edge", &flat, {190, 100, 10, 20}, std::nullopt},
        {"an empty area", &flat, {50, 50, 0, 10}, std::nullopt},
        {"a chrome kept whole", &varied, {50, 50, 10, 10}, std::nullopt},
        {"nothing kept", nullptr, {50, 50, 10, 10}, std::nullopt},
    };
    const WindowBackdrop none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ((c.backdrop ? *c.backdrop : none).colour_over(c.area), c.colour);
    }
}

TEST(WindowBackdrop, AFlatChromeKeepsItsBandAloneAndAnyOtherAllOfIt) {
    WindowBackdrop flat, varied;
    keep_flat_and_varied(flat, varied);
    const size_t whole = 200 * 120 * 4;
    EXPECT_EQ(flat.kept_bytes(), (2 * 200 * 6 + 2 * 6 * 108) * 4u);
    EXPECT_EQ(varied.kept_bytes(), whole);
    flat.clear();
    EXPECT_TRUE(flat.empty());
    EXPECT_EQ(flat.kept_bytes(), 0u);
}

}  // namespace
