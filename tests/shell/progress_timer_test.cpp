// How often the progress timer ticks, on the virtual clock, with the main
// window's own transport hooks and seek bar: every 200 ms from Play, every
// 100 ms once the pointer has left the seek bar or let go of its thumb, not
// at all while the pointer is on it or the song is paused or stopped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
