// The way out of the program. exit_player is the one exit: the tray panel's
// exit item, closing the main window while no tray icon is shown, and the
// termination signals all run it. It removes the tray icon, saves the play
// mode, silences and frees the sound, stops the workers, closes the song-list
// database, destroys the main window, stops the window system and ends the
// process at once (the globals are not released). UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// Each step of the road, replaceable for tests; real_exit_steps() are the
// program's.
struct ExitSteps {
    std::function<void()> remove_tray_icon;
    std::function<void(int32_t play_mode)> save_play_mode;
    std::function<void(int32_t channel)> silence_channel;  // volume 0
    std::function<void(int32_t channel)> stop_and_free;
    std::function<void(int32_t channel)> free_stream;
    std::function<void()> shutdown_audio;
    std::function<void()> stop_workers;  // asked, and waited for at most worker_stop_timeout_ms
    std::function<void()> close_database;
    std::function<void()> destroy_main_window;
    std::function<void()> stop_window_system;
    std::function<void(int32_t code)> end_process;  // does not return in the program
};

inline constexpr int32_t worker_stop_timeout_ms = 2000;

ExitSteps real_exit_steps();
// Replaces the steps (tests); the previous ones are returned.
ExitSteps set_exit_steps(ExitSteps steps);

void exit_player();
// Only mode 1 does anything: sound, workers, database and window, then
// terminate_self(0).
void shutdown_player(int32_t mode);
// Stops the window system, then ends the process with `code` at once.
void terminate_self(int32_t code);
// Without a token: takes gdiplus_token and sets it to 0. A non-zero token
// stops the window system.
void gdiplus_shutdown(std::optional<uintptr_t> token = std::nullopt);
