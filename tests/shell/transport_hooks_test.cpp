#include "shell/transport_hooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "library/library_hooks.h"
#include "playback/next_song.h"
#include "playback/playback_control.h"
#include "shell/app.h"
#include "shell/popup_menu_commands.h"
#include "shell/popup_menus.h"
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

// The main window's play button as the user clicks it.
class PlayButton : public TransportWorld {
protected:
    void press_play_button() {
        screen->advance_clock(1000);  // no double click
        const Rect button = main_widgets.picture_buttons[6].abs_rect();
        screen->click(main_window.x() + button.x + button.w / 2, main_window.y() + button.y + button.h / 2);
        platform::pump_pending();
    }
};

TEST_F(PlayButton, PausesAPlayingSongAndResumesAPausedOne) {
    control_playback(PlaybackCommand::Play);
    press_play_button();
    EXPECT_EQ(audio_engine.activity(channel()), 3);
    press_play_button();
    EXPECT_EQ(audio_engine.activity(channel()), 1);
}

// A list played in order ends after its last row with the stream freed; the
// play button and "从新播放" then play that row again from its start.
TEST_F(PlayButton, AndReplayPlayTheLastRowAgainOnceAListPlayedInOrderHasEnded) {
    set_menu_command_calls(real_menu_command_calls());
    std::ofstream(give_file(2, 2, "last.wav"), std::ios::binary) << silent_wav(3);
    player_state.play_mode = static_cast<int32_t>(PlayMode::Sequential);
    auto play_to_the_end = [this] {
        play_song_row(2, 2);
        ASSERT_EQ(audio_engine.activity(channel()), 1);
        audio_engine.system().advance_ms(3500);
        screen->run_for(400);
        ASSERT_EQ(audio_engine.position_bytes(channel()), -1) << "the end of the list frees the stream";
    };
    auto choose_replay = [this] {
        point_at(2, 2);
        open_song_list_menu();
        ASSERT_EQ(utf8(popup_menu(PopupMenuId::Song).item_text(1)), "从新播放");
        popup_menu(PopupMenuId::Song).hide();
        click(PopupMenuId::Song, 1);
    };
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"the play button", [this] { press_play_button(); }}, {"从新播放", choose_replay}};
    for (const auto& [name, press] : presses) {
        SCOPED_TRACE(name);
        play_to_the_end();
        press();
        EXPECT_EQ(audio_engine.activity(channel()), 1) << "playing again";
        EXPECT_EQ(player_state.list_id, 2);
        EXPECT_EQ(player_state.row, 2);
        audio_engine.system().advance_ms(1000);
        screen->run_for(400);
        EXPECT_EQ(audio_engine.activity(channel()), 1) << "and still playing";
        EXPECT_NEAR(audio_engine.bytes_to_seconds(channel(), audio_engine.position_bytes(channel())), 1.0, 0.1)
            << "from its start";
    }
}

}  // namespace
