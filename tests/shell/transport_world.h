// The main window's transport as the program wires it: the menus' world
// (menu_world.h) with the shell's own playback hooks installed and a 60 s
// silent local song, titled `title`, ready for control_playback.
#pragma once

#include <string>

#include "menu_world.h"
#include "playback/playback_control.h"
#include "playback/test_tones.h"
#include "shell/transport_hooks.h"

class TransportWorld : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        install_transport_hooks();
        player_state.title = title;
        player_state.volume = 100;
        player_state.source_type = static_cast<int32_t>(SongSource::Local);
        player_state.channel = static_cast<int32_t>(audio_engine.open_stream({}, silent_wav(60)));
        current_length_bytes = audio_engine.length_bytes(channel());
    }
    void TearDown() override {
        control_playback(PlaybackCommand::Stop);
        install_playback_hooks({});
        MenuWorld::TearDown();
    }

    static AudioEngine::Channel channel() { return static_cast<AudioEngine::Channel>(player_state.channel); }
    void point_at_seek_bar() {
        const Rect bar = main_widgets.seek_bar.abs_rect();
        screen->move_pointer(main_window.x() + bar.x + bar.w / 2, main_window.y() + bar.y + bar.h / 2);
        platform::pump_pending();
    }
    void point_away() {
        screen->move_pointer(main_window.x() + main_window.width() / 2, main_window.y() + 10);
        platform::pump_pending();
    }

    std::string title = "T";
};
