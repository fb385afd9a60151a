#include "playback/level_meter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "golden_picture.h"
#include "library/app_info.h"
#include "panel_host.h"
#include "test_tones.h"
#include "widgets/widget_drawing.h"

namespace {

TEST(MeterLevels, EngineLevelsToSegments) {
    struct Case {
        const char* rule;
        int32_t mode, left, right;
        MeterLevels expected;
    };
    const MeterLevels before{3, 4};
    const Case cases[] = {
        {"dots: 32000 lights five", 1, 32000, 0, {5, 4}},
        {"bar: 32000 lights nine", 2, 32000, 0, {9, 4}},
        {"columns: 32000 lights nine on each side", 4, 32000, 32000, {9, 9}},
        {"dots: a failed read shows one", 1, -1, -1, {1, 4}},
        {"bar: a failed read shows one", 2, -1, -1, {1, 4}},
        {"columns: a failed read lights nothing", 4, -1, -1, {-1, -1}},
        {"bar: 34999 is not yet ten", 2, 34999, 0, {9, 4}},
        {"bar: ten needs 35000", 2, 35000, 0, {10, 4}},
        {"title mode keeps the levels", 3, 32000, 32000, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(meter_levels(c.mode, c.left, c.right, before), c.expected);
    }
}

TEST(ChangedSegmentsArea, ThePicturesOfTheSegmentsThatWentOnOrOff) {
    struct Case {
        const char* rule;
        LevelMeterMode mode;
        MeterLevels from, to;
        Rect expected;
    };
    const Case cases[] = {
        {"dots: the same dots lit change nothing", LevelMeterMode::Dots, {3, 0}, {3, 7}, {}},
        {"dots: one more dot is that dot's picture", LevelMeterMode::Dots, {2, 0}, {3, 0}, {46, 6, 13, 13}},
        {"dots: falling from five to one spans dots two to five", LevelMeterMode::Dots, {5, 0}, {1, 0}, {26, 6, 73, 13}},
        {"dots: the first dot stands one pixel apart", LevelMeterMode::Dots, {0, 0}, {1, 0}, {5, 6, 13, 13}},
        {"dots: a level past the row lights none", LevelMeterMode::Dots, {6, 0}, {0, 0}, {}},
        {"bar: the first bar", LevelMeterMode::Bar, {0, 0}, {1, 0}, {3, 4, 7, 17}},
        {"bar: bars nine and ten", LevelMeterMode::Bar, {10, 0}, {8, 0}, {59, 4, 14, 17}},
        {"columns: one segment on each side", LevelMeterMode::Columns, {1, 0}, {2, 1}, {13, 208, 70, 33}},
        {"columns: a failed read clears the lit ones", LevelMeterMode::Columns, {1, 0}, {-1, -1}, {13, 228, 25, 13}},
        {"title: no segments", LevelMeterMode::Title, {1, 1}, {5, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Rect area = changed_segments_area(static_cast<int32_t>(c.mode), c.from, c.to);
        if (c.expected.w == 0) {
            EXPECT_TRUE(area.w <= 0 || area.h <= 0);
        } else {
            EXPECT_EQ(area, c.expected);
        }
    }
}

// A lit segment laid from its picture onto the clear ground of a paint must
// give exactly the pixels of the segment drawn there.
TEST(LitSegmentPictures, PictureOnClearGroundIsTheSegmentItself) {
    using platform::SmoothingMode;
    struct Case {
        const char* segment;
        LitSegmentPictures::Look look;
    };
    const Case cases[] = {
        {"a dot", {0xFFFFC933, 8, 8, 4, false, SmoothingMode::AntiAlias}},
        {"a column segment", {0xFF29CF42, 20, 8, 4, false, SmoothingMode::AntiAlias}},
        {"a bar segment", {0xFFFF5A57, 2, 12, 0, true, SmoothingMode::None}},
        {"a bar segment after a smoothed paint", {0xFFFF5A57, 2, 12, 0, true, SmoothingMode::AntiAlias}},
        {"a see-through dot", {0x80FFC933, 8, 8, 4, false, SmoothingMode::AntiAlias}},
    };
    LitSegmentPictures pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        const LitSegmentPictures::Look& look = c.look;
        platform::Surface drawn(40, 30), laid(40, 30);
        {
            platform::Graphics g(drawn);
            g.set_smoothing_mode(look.smoothing);
            if (look.outline)
                draw_rect_outline(&g, look.colour, 7, 6, look.w, look.h, 2);
            else
                fill_round_rect(&g, look.colour, 7, 6, look.w, look.h, look.radius);
        }
        {
            platform::Graphics g(laid);
            g.draw_image(pictures.picture(look), 7 - LitSegmentPictures::margin, 6 - LitSegmentPictures::margin);
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(laid.pixel(x, y), drawn.pixel(x, y)) << x << "," << y;
    }
}

class LevelMeterTest : public PanelHost {
protected:
    void TearDown() override {
        meter.destroy();
        PanelHost::TearDown();
    }
    void create(LevelMeterMode mode, const Rect& rect) {
        EXPECT_EQ(meter.create(window.handle(), rect, static_cast<int32_t>(mode), true), 0);
    }
    uint32_t own(int x, int y) { return meter.back_buffer_dc()->pixel(x, y); }
    // Plays a loud tone long enough for one meter tick.
    void play_loud_tone() {
        open(tone_wav(44100 * 2, 0.99));
        audio_engine.play(channel());
        audio_engine.system().advance_ms(100);
        meter.run(0);
        screen->run_for(LevelMeter::interval_ms);
    }

    LevelMeter meter;
};

TEST_F(LevelMeterTest, ColumnsLightFromTheBottomAndTheLimitsHideOne) {
    create(LevelMeterMode::Columns, {0, 0, 110, 260});
    play_loud_tone();
    EXPECT_TRUE(meter.running());
    EXPECT_EQ(meter.levels(), (MeterLevels{10, 10}));
    EXPECT_TRUE(matches_golden("playback", "level_meter_columns", *meter.back_buffer_dc()));
    EXPECT_EQ(own(25, 234), 0xFFFF5A57u);  // segment 1: colour 3
    EXPECT_EQ(own(25, 54), 0xFFFFC933u);   // segment 10: colour 1

    meter.set_limits(0, 1);
    screen->run_for(LevelMeter::interval_ms);
    EXPECT_EQ(own(25, 234) >> 24, 0u);  // the left column's inside is empty
    EXPECT_GT(own(15, 234) >> 24, 0u);  // its outline stays
    EXPECT_EQ(own(70, 234), 0xFFFF5A57u);
    EXPECT_TRUE(matches_golden("playback", "level_meter_columns_right_only", *meter.back_buffer_dc()));

    meter.run(1);
    EXPECT_FALSE(meter.running());
    EXPECT_EQ(meter.levels(), (MeterLevels{0, 0}));
}

TEST_F(LevelMeterTest, DotsAndBarSegmentsPerMode) {
    create(LevelMeterMode::Dots, {5, 5, 110, 30});
    play_loud_tone();
    EXPECT_EQ(meter.levels().left, 5);
    EXPECT_EQ(own(11, 12), 0xFFFFC933u);  // dot 1
    EXPECT_EQ(own(92, 12), 0xFFFF5A57u);  // dot 5
    EXPECT_TRUE(matches_golden("playback", "level_meter_dots", *meter.back_buffer_dc()));

    meter.set_mode(static_cast<int32_t>(LevelMeterMode::Bar));
    screen->run_for(LevelMeter::interval_ms);
    EXPECT_EQ(meter.levels().left, 9);  // 32768 never reaches ten
    EXPECT_TRUE(matches_golden("playback", "level_meter_bar", *meter.back_buffer_dc()));
}

// A tick repaints and shows only the segments that went on or off: the
// meter's own picture and the window's then hold exactly what painting and
// composing the whole meter gives, tick after tick, rising and falling.
TEST_F(LevelMeterTest, ATickThatRepaintsTheChangedSegmentsLeavesTheWholePicture) {
    struct Case {
        const char* mode_name;
        LevelMeterMode mode;
        Rect rect;
    };
    const Case cases[] = {
        {"dots", LevelMeterMode::Dots, {5, 5, 110, 30}},
        {"bar", LevelMeterMode::Bar, {5, 5, 110, 30}},
        {"columns", LevelMeterMode::Columns, {0, 0, 110, 260}},
    };
    open(stereo_wav(44100 * 4, [](int i) {
        const double t = i / 44100.0;
        return 0.99 * std::abs(std::sin(2 * M_PI * 1.5 * t)) * std::sin(2 * M_PI * 440 * t);
    }));
    audio_engine.play(channel());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode_name);
        create(c.mode, c.rect);
        meter.run(0);
        int changes = 0;
        MeterLevels shown = meter.levels();
        for (int tick = 0; tick < 40; ++tick) {
            audio_engine.system().advance_ms(LevelMeter::interval_ms);
            screen->run_for(LevelMeter::interval_ms);
            if (meter.levels() == shown) continue;
            shown = meter.levels();
            ++changes;
            const platform::Surface own_picture = *meter.back_buffer_dc();
            const Image composed = composed_area(c.rect.x, c.rect.y, c.rect.w, c.rect.h);
            meter.repaint();  // all of it, composed again
            ASSERT_TRUE(same_pixels(own_picture, *meter.back_buffer_dc())) << "tick " << tick;
            ASSERT_TRUE(same_pixels(composed, composed_area(c.rect.x, c.rect.y, c.rect.w, c.rect.h))) << "tick " << tick;
        }
        EXPECT_GT(changes, 5);
        meter.destroy();
    }
}

TEST_F(LevelMeterTest, TheTitleModeRunsNoTimer) {
    app_info.title = "Player title that is far wider than the meter";
    create(LevelMeterMode::Title, {5, 5, 110, 30});
    meter.run(0);
    EXPECT_FALSE(meter.running());
    int lit = 0;
    for (int x = 0; x < 110; ++x) lit += (own(x, 14) >> 24) > 100;
    EXPECT_GT(lit, 10);
}

TEST_F(LevelMeterTest, DestroyingStopsTheTimer) {
    create(LevelMeterMode::Columns, {0, 0, 110, 260});
    play_loud_tone();
    meter.destroy();
    EXPECT_FALSE(meter.running());
    screen->run_for(100);  // no tick reaches a destroyed meter
}

}  // namespace
