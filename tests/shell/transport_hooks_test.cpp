#include "shell/transport_hooks.h"

#include <gtest/gtest.h>

#include "library/library_hooks.h"
#include "playback/playback_control.h"
#include "shell/app.h"
#include "transport_world.h"
#include "widgets/picture_button.h"

namespace {

TEST(ShellHooks, TheSongListStopsPlaybackThroughTheTransport) {
    install_shell_library_hooks();
    int stops = 0;
    PlaybackHooks hooks;
    hooks.taskbar_state = [&](int32_t state) { stops += state == taskbar_no_progress; };
    install_playback_hooks(std::move(hooks));
    ASSERT_TRUE(library_hooks().stop_playback);
    library_hooks().stop_playback();
    EXPECT_EQ(stops, 1);
    install_playback_hooks({});
    install_library_hooks({});
}

using InstalledTransportHooks = TransportWorld;

// A hidden button of the same place and size showing the skin's picture.
std::vector<uint32_t> skin_picture_on(PictureButton& like, const char* entry) {
    PictureButton button;
    EXPECT_TRUE(button.create(like.parent(), like.rect(), fetch_skin_resource(entry), {}, false));
    button.repaint();
    std::vector<uint32_t> pixels = back_buffer_pixels(button);
    button.destroy();
    return pixels;
}

TEST_F(InstalledTransportHooks, ThePlayButtonShowsThePausePictureOnlyWhileASongPlays) {
    PictureButton& button = main_widgets.picture_buttons[6];
    const std::vector<uint32_t> play = skin_picture_on(button, "\\pay\\b.png");
    const std::vector<uint32_t> pause = skin_picture_on(button, "\\pay\\z.png");
    ASSERT_NE(play, pause);
    ASSERT_NE(play, std::vector<uint32_t>(play.size(), 0u)) << "the skin's play picture is not blank";
    EXPECT_EQ(back_buffer_pixels(button), play) << "stopped, as built";
    struct Step {
        const char* name;
        PlaybackCommand command;
        const std::vector<uint32_t>& picture;
    };
    const Step steps[] = {
        {"playing", PlaybackCommand::Play, pause},
        {"paused", PlaybackCommand::Pause, play},
        {"resumed", PlaybackCommand::Play, pause},
        {"stopped", PlaybackCommand::Stop, play},
    };
    for (const Step& step : steps) {
        control_playback(step.command);
        EXPECT_EQ(back_buffer_pixels(button), step.picture) << step.name;
    }
}

TEST_F(InstalledTransportHooks, TheTitleScrollsOnlyWhileASongPlays) {
    player_state.title = "A song title far too long for the title label of the bottom bar, so it scrolls";
    MarqueeLabel& label = main_widgets.labels[3];
    const int32_t tick_ms = 30;
    auto moves_in = [&](int32_t ticks) {
        const MarqueeScroll before = label.scroll();
        screen->run_for(ticks * tick_ms);
        return !(label.scroll() == before);
    };
    control_playback(PlaybackCommand::Play);
    ASSERT_TRUE(label.scrolling());
    EXPECT_TRUE(moves_in(10)) << "playing";
    control_playback(PlaybackCommand::Pause);
    EXPECT_FALSE(moves_in(10)) << "paused";
    control_playback(PlaybackCommand::Play);
    EXPECT_TRUE(moves_in(10)) << "resumed";
    control_playback(PlaybackCommand::Stop);
    EXPECT_FALSE(moves_in(10)) << "stopped";
}

}  // namespace
