// The main window as start-up leaves it, headless: the records it read, the
// window itself, finding it by title, bringing it forward, and the
// termination signals reaching the exit road through the UI loop.
#include "framework/settings.h"
#include "framework/toolkit_defaults.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "library/song_list_database.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "shell/exit_road.h"
#include "shell/exit_signals.h"
#include "shell/instance_window.h"
#include "shell/main_window.h"
#include "main_window_host.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

namespace {

class MainWindow : public MainWindowHost {};

}  // namespace

TEST_F(MainWindow, IsCreatedFromTheSettingsAndShown) {
    std::ofstream(folder.path() / "BIN/config/Setting.ini") << "[Player]\r\nVoice=40\r\nPlayMode=\r\nBkgColor=255\r\n";
    create_main_window();
    ASSERT_NE(main_hwnd, 0);
    EXPECT_EQ(main_hwnd, main_window.hwnd());
    EXPECT_EQ(app_info.title, "Doumi music");
    EXPECT_EQ(app_info.version, "5.1.3");
    EXPECT_EQ(app_info.background_colour, 255u);
    EXPECT_EQ(player_state.volume, 40);
    EXPECT_EQ(player_state.play_mode, 1);   // stored empty: none chosen, so the first
    EXPECT_EQ(main_window.opacity(), 255);  // absent winAlpha: its default
    EXPECT_EQ(main_window.width(), 1010);
    EXPECT_EQ(main_window.height(), 630);
    EXPECT_EQ(platform::window_class_name(main_hwnd), main_window_class);
    EXPECT_TRUE(platform::is_visible(main_hwnd));
    EXPECT_TRUE(platform::is_layered(main_hwnd));
    EXPECT_NE(music_db.handle(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "BIN/List/data_music.db"));
}

TEST_F(MainWindow, IsFoundByItsClassAndAPieceOfItsTitleInAnyLetterCase) {
    create_main_window();
    SkinWindow other;
    SkinWindowOptions options;
    options.title.set_ansi("Doumi music");
    options.rect = Rect{0, 0, 100, 100};
    other.create(options);
    EXPECT_EQ(get_window_title(main_hwnd), "Doumi music");
    EXPECT_EQ(find_instance_window("MUSIC", main_window_class), main_hwnd);
    EXPECT_EQ(find_instance_window("doumi", "QK.WindowClass.Window"), other.hwnd());
    // The system's own lookup asked for a name the program never shows.
    EXPECT_EQ(find_instance_window("Kelvra", main_window_class), 0);
    EXPECT_EQ(get_window_title(0), "");
    other.destroy();
}

TEST_F(MainWindow, ActivationShowsRaisesAndFocusesAHiddenWindow) {
    create_main_window();
    main_window.show(platform::SW_HIDE);
    ASSERT_FALSE(platform::is_visible(main_hwnd));
    activate_main_window();
    EXPECT_TRUE(platform::is_visible(main_hwnd));
    EXPECT_EQ(platform::focus_window(), main_hwnd);
}

TEST_F(MainWindow, TerminationSignalsRunTheExitRoadOnTheUiLoop) {
    int exits = 0;
    std::thread::id ran_on;
    ASSERT_TRUE(route_exit_signals([&] {
        ++exits;
        ran_on = std::this_thread::get_id();
    }));
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        const int before = exits;
        raise(signal_number);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (exits == before && std::chrono::steady_clock::now() < end) {
            platform::pump_pending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(exits, before + 1) << signal_number;
    }
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    unroute_exit_signals();
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        sigaction(signal_number, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << signal_number;
    }
    EXPECT_TRUE(route_exit_signals([] {}));  // and they can be routed again
}

// exit() called on another thread runs the exit handlers there while the UI
// thread may be waiting itself: they neither wait for the UI thread nor take
// its window away.
TEST_F(MainWindow, ExitHandlersOnAnotherThreadNeitherWaitForTheUiThreadNorTouchItsWindow) {
    create_main_window();
    const int32_t window = main_hwnd;
    auto handled = std::async(std::launch::async, [] { exit_globals(); });
    const bool returned = handled.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    serve_until([&] { return handled.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_TRUE(returned) << "the exit handlers waited for the UI thread";
    EXPECT_TRUE(platform::is_window(window));
    EXPECT_EQ(main_window.hwnd(), window);
    alloc_global_arrays();
}
