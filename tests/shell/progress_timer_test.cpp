// How often the progress timer ticks, on the virtual clock, with the main
// window's own transport hooks and seek bar: every 200 ms from Play, every
// 100 ms once the pointer has left the seek bar or let go of its thumb, not
// at all while the pointer is on it or the song is paused or stopped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "menu_world.h"
#include "playback/playback_control.h"
#include "playback/test_tones.h"
#include "shell/transport_hooks.h"

namespace {

class ProgressTimer : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        install_transport_hooks();
        PlaybackHooks hooks = playback_hooks();
        hooks.show_elapsed = [this, shown = hooks.show_elapsed](const std::string& text) {
            ++ticks;
            shown(text);
        };
        install_playback_hooks(std::move(hooks));
        player_state.title = "T";
        player_state.volume = 100;
        player_state.source_type = static_cast<int32_t>(SongSource::Local);
        player_state.channel = static_cast<int32_t>(audio_engine.open_stream({}, silent_wav(60)));
        current_length_bytes = audio_engine.length_bytes(static_cast<AudioEngine::Channel>(player_state.channel));
    }
    void TearDown() override {
        control_playback(PlaybackCommand::Stop);
        install_playback_hooks({});
        MenuWorld::TearDown();
    }

    int ticks_in_600_ms() {
        ticks = 0;
        screen->run_for(600);
        return ticks;
    }
    void point_at_seek_bar() {
        const Rect bar = main_widgets.seek_bar.abs_rect();
        screen->move_pointer(main_window.x() + bar.x + bar.w / 2, main_window.y() + bar.y + bar.h / 2);
        platform::pump_pending();
    }
    void point_away() {
        screen->move_pointer(main_window.x() + main_window.width() / 2, main_window.y() + 10);
        platform::pump_pending();
    }
    void seek_at_the_middle() {
        point_at_seek_bar();
        screen->press();
        platform::pump_pending();
        screen->release();
        platform::pump_pending();
    }
    double played_part() const {
        const auto channel = static_cast<AudioEngine::Channel>(player_state.channel);
        return static_cast<double>(audio_engine.position_bytes(channel)) / static_cast<double>(current_length_bytes);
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
        {"the pointer on the seek bar", [this] { point_at_seek_bar(); }, 0},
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

}  // namespace
