#include "shell/exit_road.h"

#include "framework/settings.h"
#include "framework/toolkit.h"
#include "library/player_state.h"
#include "library/song_list_database.h"
#include "platform/window/window_system.h"
#include "playback/audio_engine.h"
#include "shell/main_window.h"
#include "shell/worker_stop.h"

#include <unistd.h>

#include <string>

namespace {

ExitSteps& exit_steps() {
    static ExitSteps steps = real_exit_steps();
    return steps;
}

}  // namespace

ExitSteps real_exit_steps() {
    return {
        .remove_tray_icon = [] { tray_icon.remove(); },
        .save_play_mode = [](int32_t play_mode) { write_setting("Player", "PlayMode", std::to_string(play_mode)); },
        .silence_channel = [](int32_t channel) { audio_engine.set_volume(channel, 0); },
        .stop_and_free = [](int32_t channel) { audio_engine.stop_and_free(channel); },
        .free_stream = [](int32_t channel) { audio_engine.free_stream(channel); },
        .shutdown_audio = [] { audio_engine.shutdown(); },
        .stop_workers = [] { stop_workers(worker_stop_timeout_ms); },
        .close_database = close_music_db,
        .destroy_main_window =
            [] {
                // Everything is saved; should the X server go now, waiting for it would never end.
                platform::end_process_on_display_loss(0);
                destroy_main_window();
            },
        .stop_window_system = [] { platform::stop_window_system(); },
        .end_process = [](int32_t code) { _exit(code); },
    };
}

ExitSteps set_exit_steps(ExitSteps steps) {
    std::swap(exit_steps(), steps);
    return steps;
}

void exit_player() {
    exit_steps().remove_tray_icon();
    exit_steps().save_play_mode(player_state.play_mode);
    shutdown_player(1);
}

void shutdown_player(int32_t mode) {
    if (mode != 1) return;
    const int32_t channel = player_state.channel;
    ExitSteps& steps = exit_steps();
    steps.silence_channel(channel);  // before the stream goes, so nothing more is heard
    steps.stop_and_free(channel);
    steps.free_stream(channel);
    steps.shutdown_audio();
    // No worker may touch the database once it is closed.
    steps.stop_workers();
    steps.close_database();
    steps.destroy_main_window();
    terminate_self(0);
}

void terminate_self(int32_t code) {
    gdiplus_shutdown();
    exit_steps().end_process(code);
}

void gdiplus_shutdown(std::optional<uintptr_t> token) {
    if (!token) {
        token = gdiplus_token;
        gdiplus_token = 0;
    }
    if (*token != 0) exit_steps().stop_window_system();
}
