// The main window's tests, headless: a temporary program folder with the
// built default skin, Chinese fonts, the shell's library hooks (so the
// song-list loader hands its rows to the UI thread), and a song-list file
// made of real group tables.
#pragma once

#include "framework/fonts.h"
#include "framework/skin_resources.h"
#include "framework/toolkit_defaults.h"
#include "widgets/widget.h"
#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "shell/app.h"
#include "shell/delayed_loading.h"
#include "shell/exit_signals.h"
#include "shell/main_window.h"
#include "song_list_file.h"
#include "temp_folder.h"

#include "platform/worker_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// What a widget paints into its own buffer, row by row (painted now when it
// let the buffer go while hidden).
inline std::vector<uint32_t> back_buffer_pixels(Widget& widget) {
    std::vector<uint32_t> pixels;
    paint_if_set_aside(widget.handle());
    const platform::Surface* surface = widget.back_buffer_dc();
    for (int y = 0; y < surface->height(); ++y)
        for (int x = 0; x < surface->width(); ++x) pixels.push_back(surface->pixel(x, y));
    return pixels;
}

class MainWindowHost : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_program_folder(folder.path());
        std::filesystem::create_directories(folder.path() / "BIN/config");
        screen = platform::start_headless_window_system({});
        ASSERT_NE(screen, nullptr);
        set_standard_toolkit_defaults();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
        load_shared_skin_images(PLAYER_PROGRAM_DIR "/BIN/res/index.skn");
        install_shell_library_hooks();
    }
    void TearDown() override {
        // The loader create_main_window started must not post into the next test's window system.
        if (main_hwnd != 0) serve_until([] { return song_list.loaded(); });
        destroy_main_window();
        close_music_db();  // create_main_window opened it
        song_list.delete_all_groups();  // with the file closed only the list empties
        // The online panel's chart loaders read the hooks on workers of their own.
        platform::wait_for_detached_threads(std::chrono::seconds(60));
        install_library_hooks({});
        reset_loading();
        unroute_exit_signals();
        dispose_skin_images();  // the built skin, loaded in SetUp
        skin_resources.package.release();
        platform::stop_window_system();
        platform::set_program_folder({});
    }

    void write_settings(const std::string& text) {
        std::ofstream(folder.path() / "BIN/config/Setting.ini", std::ios::binary) << text;
    }
    // Handles the UI thread's queue until `done` holds, for up to 30 s of real time.
    static bool serve_until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end) {
            platform::pump_pending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // The fade-in and the loading behind the splash, on the virtual clock,
    // without the audio engine.
    void run_start_up_loading() {
        LoadingSteps steps = real_loading_steps();
        steps.init_engine = {};
        steps.load_plugin = {};
        const LoadingSteps previous = set_loading_steps(steps);
        screen->run_for(2000 + 3 * loading_wait_ms);
        set_loading_steps(previous);
    }

    TempFolder folder;
    platform::HeadlessBackend* screen = nullptr;
};
