#include "shell/startup_splash.h"

#include "golden_picture.h"
#include "library/anniversaries.h"
#include "library/app_info.h"
#include "loading_fixture.h"
#include "platform/code_page.h"
#include "platform/graphics/gif_writer.h"
#include "playback/greeting.h"

namespace {

// A 101 x 50 GIF of three frames: red, green, blue.
std::string three_frame_gif(int first_delay_cs) {
    std::vector<GifTestFrame> frames;
    for (uint8_t f = 0; f < 3; ++f) frames.push_back({std::vector<uint8_t>(101 * 50, f), f == 0 ? first_delay_cs : 50});
    return write_test_gif(101, 50, {0xFF0000, 0x00FF00, 0x0000FF}, frames);
}

class Splash : public LoadingFixture {
protected:
    void SetUp() override {
        LoadingFixture::SetUp();
        app_info.title = "Doumi music";
        app_info.version = "5.1.3";
        mark_records.clear();
    }
    void TearDown() override {
        mark_records.clear();
        LoadingFixture::TearDown();
    }
    void add_gif(const std::string& bytes) { skin_resources.package.add_entry("\\win\\time.gif", SkinPackage::pack_payload(bytes)); }
    uint32_t shown(int x, int y) { return main_window.composed_buffer().surface->pixel(x, y); }
};

TEST_F(Splash, AnimatesAtSixTimesTheFirstDelay) {
    struct Row {
        int delay_cs;
        int interval_ms;
    } rows[] = {{10, 60}, {1, 10}, {0, 10}, {25, 150}};
    for (const Row& row : rows) EXPECT_EQ(splash_frame_interval_ms(row.delay_cs), row.interval_ms) << row.delay_cs;

    add_gif(three_frame_gif(10));
    create_splash();
    startup_splash.start();
    EXPECT_EQ(startup_splash.frame_count(), 3);
    EXPECT_EQ(startup_splash.delays(), (std::vector<int32_t>{10, 50, 50}));
    screen->run_for(59);
    EXPECT_EQ(startup_splash.frame_index(), 0);
    screen->run_for(1);
    EXPECT_EQ(startup_splash.frame_index(), 1);
    EXPECT_EQ(shown(500, 100), 0xFF00FF00u);
    screen->run_for(120);  // the interval stays the first frame's
    EXPECT_EQ(startup_splash.frame_index(), 0);
    EXPECT_EQ(shown(500, 100), 0xFFFF0000u);
}

TEST_F(Splash, WithoutTheGifNothingAnimates) {
    for (const std::string& bytes : {std::string(), three_frame_gif(10).substr(0, 500)}) {
        skin_resources.package.release();
        if (!bytes.empty()) add_gif(bytes);
        create_splash();
        startup_splash.start();
        EXPECT_EQ(startup_splash.frame_count(), 0);
        EXPECT_FALSE(startup_splash.stop_timer(StartupSplash::timer_key));
        startup_splash.destroy();
    }
}

TEST_F(Splash, PictureLayerOperations) {
    create_splash();
    EXPECT_EQ(startup_splash.load_gif(three_frame_gif(7), "{00000000-0000-0000-0000-000000000000}"), 0);
    EXPECT_EQ(startup_splash.load_gif(three_frame_gif(7), StartupSplash::frame_dimension_time), 3);
    PropertyItem item;
    EXPECT_FALSE(startup_splash.property_item(0x5101, item));
    ASSERT_TRUE(startup_splash.property_item(StartupSplash::frame_delay_property, item));
    EXPECT_EQ(item.id, 0x5100);
    EXPECT_EQ(item.length, 12);
    EXPECT_EQ(item.type, 4);
    EXPECT_EQ(item.value, std::string("\x07\0\0\0\x32\0\0\0\x32\0\0\0", 12));
    std::vector<int32_t> delays;
    ASSERT_TRUE(startup_splash.frame_delays(delays));
    EXPECT_EQ(delays, (std::vector<int32_t>{7, 50, 50}));
    EXPECT_TRUE(startup_splash.select_frame(StartupSplash::frame_dimension_time, 2));
    EXPECT_FALSE(startup_splash.select_frame(StartupSplash::frame_dimension_time, 3));
    EXPECT_FALSE(startup_splash.select_frame("{x}", 0));
}

TEST_F(Splash, CaptionIsTodaysSpecialDayOrTheNameAndVersion) {
    create_splash();
    EXPECT_EQ(startup_splash.caption_text(), "Doumi musicplayer v5.1.3");
    EXPECT_EQ(startup_splash.caption_colour(), 0xFFFFFFu);
    EXPECT_EQ(startup_splash.status_text(), platform::utf8_to_gb18030("正在配置文件..."));
    startup_splash.destroy();

    const CalendarDay day = today();
    mark_records.push_back({day.month, day.day, platform::utf8_to_gb18030("纪念日"), 0x0000FF});
    int32_t colour = 0;
    const std::string expected = anniversary_text(1, colour);  // a holiday of the calendar would win
    create_splash();
    EXPECT_EQ(startup_splash.caption_text(), expected);
    EXPECT_EQ(startup_splash.caption_colour(), colour != 0 ? static_cast<ColourValue>(colour) : 0xFFFFFFu);
}

TEST_F(Splash, AdvanceStopsAtTheWidthAndNeitherSetterRepaints) {
    create_splash();
    const uint32_t before = shown(300, 497);
    startup_splash.advance(400);
    startup_splash.set_status("x");
    EXPECT_EQ(startup_splash.progress(), 400);
    EXPECT_EQ(shown(300, 497), before);
    startup_splash.advance(5000);
    EXPECT_EQ(startup_splash.progress(), 1010);
}

TEST_F(Splash, GoldenFrameWithProgress) {
    add_gif(three_frame_gif(10));
    create_splash();
    startup_splash.start();
    startup_splash.advance(600);
    startup_splash.set_status(platform::utf8_to_gb18030("正在加载音效...10"));
    screen->run_for(60);
    EXPECT_TRUE(matches_golden("shell", "startup_splash", *startup_splash.back_buffer_dc()));
}

}  // namespace
