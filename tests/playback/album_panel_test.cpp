#include "playback/album_panel.h"

#include <gtest/gtest.h>

#include "framework/settings.h"
#include "golden_picture.h"
#include "library/app_info.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "playback/album_panel_background.h"
#include "test_tones.h"
#include "panel_host.h"
#include "pixel_colours.h"

namespace {

constexpr uint32_t green = 0xFF00C000, grey = 0xFF808080;

TEST(AlbumPanelRules, ReflectionAlphasFadeFrom249ToNothing) {
    EXPECT_EQ(reflection_alpha(1), 249);
    EXPECT_EQ(reflection_alpha(2), 244);
    EXPECT_EQ(reflection_alpha(25), 127);
    EXPECT_EQ(reflection_alpha(49), 5);
    EXPECT_EQ(reflection_alpha(50), 0);
}

TEST(AlbumPanelRules, BitRatesRoundToOneDecimalThenDropIt) {
    EXPECT_EQ(whole_kbps(127.96f), 128);
    EXPECT_EQ(whole_kbps(127.94f), 127);
    EXPECT_EQ(whole_kbps(319.5f), 319);
    EXPECT_EQ(whole_kbps(0), 0);
}

class AlbumPanelTest : public PanelHost {
protected:
    void SetUp() override {
        PanelHost::SetUp();
        put_skin_entry("\\icons\\logo2.png", solid_png(64, 64, blue), true);
        put_skin_entry("\\a\\01.png", solid_png(250, 242, grey));
        put_skin_entry("\\a\\03.png", solid_png(220, 220, green));
        put_skin_entry("\\a\\1.png", solid_png(98, 250, 0xFFFFFFFF));
        put_skin_entry("\\a\\0.png", solid_png(98, 250, 0xFF000000));
        ASSERT_TRUE(album_panel.create(window.handle(), {0, 0, 400, 250}, "Player", 0));
    }
    void TearDown() override {
        install_background_hooks({});
        album_panel.destroy();
        PanelHost::TearDown();
    }
    uint32_t own(int x, int y) { return album_panel.back_buffer_dc()->pixel(x, y); }
    static uint32_t alpha(uint32_t p) { return p >> 24; }
};

TEST_F(AlbumPanelTest, CoverModeMirrorsTheCoverFadingAndShowsTheBandsUnderThePointer) {
    EXPECT_EQ(own(200, 80), blue);  // the logo before the first picture
    EXPECT_EQ(album_panel.title(), "Player");

    album_panel.set_cover(prepare_album_pictures(solid_png(120, 90, red), {}).panel, "Singer", 128);
    EXPECT_EQ(own(200, 80), red);
    for (int i : {1, 25, 50}) EXPECT_NEAR(static_cast<int>(alpha(own(200, 160 + i))), reflection_alpha(i), 1) << i;
    EXPECT_EQ(own(200, 212), 0u);

    move_to(200, 80);
    EXPECT_TRUE(album_panel.hovered());
    EXPECT_LT((own(200, 38) >> 16) & 0xFF, 0xA0u);  // red under black at alpha 100
    EXPECT_TRUE(matches_golden("playback", "album_panel_cover_hovered", *album_panel.back_buffer_dc()));
    move_to(390, 290);
    EXPECT_FALSE(album_panel.hovered());
    EXPECT_EQ(own(200, 38), red);

    album_panel.set_cover(prepare_album_pictures("not a picture", {}).panel, "Singer", 128);  // the logo again
    EXPECT_EQ(own(200, 80), blue);
}

TEST_F(AlbumPanelTest, RecordModeTurnsTheDiscOnlyWhilePlaying) {
    open(tone_wav(44100 * 5));
    EXPECT_FALSE(album_panel.disc().visible());

    album_panel.set_display_mode(1);  // paused: the disc shows, still
    EXPECT_TRUE(album_panel.disc().visible());
    EXPECT_TRUE(album_panel.needle().visible());
    EXPECT_FALSE(album_panel.disc().running());
    EXPECT_EQ(own(200, 100), grey);  // the backdrop

    audio_engine.play(channel());
    album_panel.set_playing(1);
    EXPECT_TRUE(album_panel.disc().running());
    screen->run_for(500);
    EXPECT_EQ(album_panel.disc().angle(), 10);  // one step every 50 ms

    audio_engine.pause(channel());
    album_panel.set_playing(0);
    EXPECT_FALSE(album_panel.disc().running());

    audio_engine.play(channel());
    album_panel.set_playing(1);
    album_panel.set_display_mode(0);  // cover mode while playing stops the disc
    EXPECT_FALSE(album_panel.disc().running());
    EXPECT_FALSE(album_panel.disc().visible());
    album_panel.set_display_mode(1);  // and record mode while playing starts it
    EXPECT_TRUE(album_panel.disc().running());
}

TEST_F(AlbumPanelTest, TheBackgroundFollowsThePictureOnlyWhenSwitchedOn) {
    std::filesystem::create_directories(temp.path() / "BIN" / "res");
    ASSERT_TRUE(platform::write_file_atomic(temp.path() / "BIN" / "res" / "Default.do", solid_png(40, 40, green)));
    struct Seen {
        std::shared_ptr<const Image> list_cover;
        std::optional<ColourValue> scroll_bar;
        std::optional<ARGB> seek_bar;
        int tabs = 0;
    } seen;
    install_background_hooks({
        .set_list_cover = [&](std::shared_ptr<const Image> cover) { seen.list_cover = std::move(cover); },
        .set_list_scroll_bar_colour = [&](ColourValue c) { seen.scroll_bar = c; },
        .set_seek_bar_colour = [&](ARGB c) { seen.seek_bar = c; },
        .redraw_source_tabs = [&] { ++seen.tabs; },
        .main_window = [&] { return &window; },
    });
    constexpr ColourValue red_value = 0x0000FF, green_value = 0x00C000;
    struct Case {
        const char* rule;
        const char* switch_text;  // nullptr: absent
        std::string bytes;
        int32_t use_default;
        std::optional<ColourValue> theme;  // none: the window is left alone
    };
    const Case cases[] = {
        {"switch absent: the list and the panel only", nullptr, solid_png(30, 30, red), 0, std::nullopt},
        {"switch not exactly \"true\"", "True", solid_png(30, 30, red), 0, std::nullopt},
        {"a picture becomes the background", "true", solid_png(30, 30, red), 0, red_value},
        {"an undecodable picture falls back to the default", "true", "no picture", 0, green_value},
        {"no picture for the singer: the default", "true", "", 1, green_value},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        seen = {};
        window.theme_colour(0x123456);
        if (c.switch_text) write_setting("Setting", "BkgTOFF", c.switch_text);
        write_setting("Setting", "Gaussian", "2");
        player_state.singer = "Singer";
        AlbumPictures pictures = prepare_album_pictures(c.bytes, background_look());
        const std::shared_ptr<const Image> list_cover = pictures.list_cover, panel_cover = pictures.panel.cover;
        apply_background(std::move(pictures), c.use_default);
        EXPECT_EQ(seen.list_cover, list_cover);
        EXPECT_EQ(shown_panel_pictures().cover, panel_cover) << "kept for a panel built later";
        EXPECT_EQ(album_panel.title(), "Singer");
        if (!c.theme) {
            EXPECT_EQ(window.theme_colour(), 0x123456);
            EXPECT_FALSE(seen.seek_bar);
            continue;
        }
        EXPECT_EQ(window.theme_colour(), *c.theme);
        EXPECT_EQ(app_info.background_colour, *c.theme);
        EXPECT_EQ(seen.scroll_bar, *c.theme);
        EXPECT_EQ(seen.seek_bar, make_argb(*c.theme, 200));
        EXPECT_EQ(seen.tabs, 1);
    }
}

}  // namespace
