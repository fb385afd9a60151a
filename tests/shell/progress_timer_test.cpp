// How often the progress timer ticks, on the virtual clock, with the main
// window's own transport hooks and seek bar: every 200 ms from Play (also
// while the pointer rests on the seek bar, whose knob then stays put), every
// 100 ms once the pointer has left the seek bar or let go of its thumb, not
// at all while the song is paused or stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/decoder.h"
#include "transport_world.h"

namespace {

class ProgressTimer : public TransportWorld {
protected:
    void SetUp() override {
        TransportWorld::SetUp();
        PlaybackHooks hooks = playback_hooks();
        hooks.show_elapsed = [this, shown = hooks.show_elapsed](const std::string& text) {
            ++ticks;
            shown(text);
        };
        install_playback_hooks(std::move(hooks));
    }

    int ticks_in_600_ms() {
        ticks = 0;
        screen->run_for(600);
        return ticks;
    }
    void seek_at_the_middle() {
        point_at_seek_bar();
        screen->press();
        platform::pump_pending();
        screen->release();
        platform::pump_pending();
    }
    static double played_part() {
        return static_cast<double>(audio_engine.position_bytes(channel())) / static_cast<double>(current_length_bytes);
    }

    int ticks = 0;
};

TEST_F(ProgressTimer, IntervalBySituation) {
    struct Row {
        const char* situation;
        std::function<void()> act;
        int ticks_in_600_ms;
    };
    const Row rows[] = {
        {"Play", [] { control_playback(PlaybackCommand::Play); }, 3},
        {"the pointer on the seek bar: the knob stays, the end is still watched", [this] { point_at_seek_bar(); }, 3},
        {"the pointer off the seek bar", [this] { point_away(); }, 6},
        {"Play again", [] { control_playback(PlaybackCommand::Play); }, 3},
        {"a seek: the thumb let go",
         [this] {
             seek_at_the_middle();
             EXPECT_NEAR(played_part(), 0.5, 0.05);
         },
         6},
        {"then off the seek bar", [this] { point_away(); }, 6},
        {"Pause", [] { control_playback(PlaybackCommand::Pause); }, 0},
        {"the seek bar while paused", [this] { seek_at_the_middle(), point_away(); }, 0},
        {"Play resumes", [] { control_playback(PlaybackCommand::Play); }, 3},
        {"Stop", [] { control_playback(PlaybackCommand::Stop); }, 0},
    };
    for (const Row& row : rows) {
        row.act();
        EXPECT_EQ(ticks_in_600_ms(), row.ticks_in_600_ms) << row.situation;
    }
}

TEST_F(ProgressTimer, TheKnobStaysUnderThePointerButASongThatEndsThereStillPlaysOn) {
    player_state.play_mode = static_cast<int32_t>(PlayMode::RepeatOne);
    player_state.list_id = player_state.row = 1;  // a row of a group, as a played song has
    control_playback(PlaybackCommand::Play);
    audio_engine.system().advance_ms(30000);
    screen->run_for(400);
    point_at_seek_bar();
    const int32_t knob = main_widgets.seek_bar.value();
    EXPECT_NEAR(knob, 500, 20);
    audio_engine.system().advance_ms(10000);
    screen->run_for(400);
    EXPECT_EQ(main_widgets.seek_bar.value(), knob) << "held under the pointer";
    audio_engine.system().advance_ms(25000);  // past the end
    screen->run_for(400);
    EXPECT_EQ(audio_engine.activity(channel()), 1) << "repeat one: the song plays again";
    EXPECT_LT(played_part(), 0.05);
}

TEST_F(ProgressTimer, ADragRightAfterAClickSeekSeeksToWhereTheKnobIsLetGo) {
    control_playback(PlaybackCommand::Play);
    audio_engine.system().advance_ms(5000);
    screen->run_for(400);
    const Rect bar = main_widgets.seek_bar.abs_rect();
    // The pointer at x within the bar, in the knob's band.
    auto move_to = [&](double x) {
        screen->move_pointer(main_window.x() + bar.x + static_cast<int>(x), main_window.y() + bar.y + 20);
        platform::pump_pending();
    };
    auto song_plays_on = [&](uint32_t ms) {
        audio_engine.system().advance_ms(ms);
        screen->run_for(ms);
    };
    move_to(bar.w * 0.75);
    screen->press();
    platform::pump_pending();
    screen->release();
    platform::pump_pending();
    ASSERT_NEAR(played_part(), 0.75, 0.01) << "the click seeks";
    song_plays_on(1000);  // the pointer rests on the bar; the next press is no double click

    const float grab = 8;  // the knob's middle
    move_to(main_widgets.seek_bar.knob_x() + grab);
    screen->press();
    platform::pump_pending();
    ASSERT_TRUE(main_widgets.seek_bar.dragging());
    for (int percent = 70; percent >= 25; percent -= 5) {
        move_to(bar.w * percent / 100.0 + grab);
        song_plays_on(200);
        EXPECT_NEAR(main_widgets.seek_bar.value(), percent * 10, 5) << "the knob stays under the pointer";
    }
    song_plays_on(600);
    screen->release();
    platform::pump_pending();
    EXPECT_NEAR(played_part(), 0.25, 0.01) << "the release seeks to where the knob was let go";
}

// Endless silence: a stream whose length nobody knows.
class EndlessSilence final : public platform::Decoder {
public:
    int rate() const override { return 8000; }
    int channels() const override { return 1; }
    int64_t length_frames() const override { return -1; }
    int read(float* stereo, int frames) override {
        std::fill(stereo, stereo + 2 * frames, 0.f);
        return frames;
    }
    bool seek(int64_t) override { return true; }
};

TEST_F(ProgressTimer, LettingGoOfTheKnobOnAStreamOfUnknownLengthDoesNotSeek) {
    audio_engine.free_stream(channel());
    player_state.channel = static_cast<int32_t>(audio_engine.system().open_decoder(std::make_unique<EndlessSilence>()));
    current_length_bytes = audio_engine.length_bytes(channel());
    ASSERT_EQ(current_length_bytes, -1);
    control_playback(PlaybackCommand::Play);
    audio_engine.system().advance_ms(2000);
    const int64_t heard = audio_engine.position_bytes(channel());
    ASSERT_GT(heard, 0);
    seek_at_the_middle();
    EXPECT_GE(audio_engine.position_bytes(channel()), heard) << "not back to the start";
    EXPECT_EQ(audio_engine.activity(channel()), 1);
}

}  // namespace
