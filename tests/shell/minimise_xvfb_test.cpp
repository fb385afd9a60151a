// The real player under Xvfb with a window manager (openbox) and a tray
// host: the caption's minimise button and the manager's own minimise leave
// the main window iconic, idle and while a song plays (when it presents
// all the time), and the tray icon's Activate brings it back.
#include "playback/test_tones.h"
#include "song_list_file.h"

#include "player_with_tray_host.h"  // after the song list: Xlib's macros clash with its names

namespace {

// The caption's minimise button, left of the menu and close buttons.
constexpr int minimise_button_x = 930, minimise_button_y = 17;
// The one row of the list, under its group's 40-pixel header at (5, 120).
constexpr int row_x = 100, row_y = 172;

class MinimiseOnXvfb : public PlayerWithTrayHost {
protected:
    void SetUp() override {
        if (!platform::XvfbSession::window_manager_installed()) GTEST_SKIP() << "openbox is not installed";
        PlayerWithTrayHost::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(x.start_window_manager()) << "openbox did not take the screen";
        for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
        const fs::path song = music.path() / "tone.wav";
        std::ofstream(song, std::ios::binary) << tone_wav(44100 * 120, 0.5, 440);
        ASSERT_TRUE(write_song_list_of_one(program.path(), "Tone", song));
    }

    // What WM_STATE says of the window: "Normal", "Iconic", or empty.
    std::string wm_state(const std::string& window) {
        FILE* pipe = popen(("DISPLAY=" + x.display() + " xprop -id " + window + " WM_STATE 2>/dev/null").c_str(), "r");
        std::string state;
        char line[128];
        while (pipe && std::fgets(line, sizeof line, pipe)) {
            const std::string text = line;
            const size_t at = text.find("window state: ");
            if (at != std::string::npos) state = text.substr(at + 14, text.find_first_of("\r\n", at) - at - 14);
        }
        if (pipe) pclose(pipe);
        return state;
    }

    // Iconic soon, then still iconic and unmapped two seconds on: long
    // enough for a song's presents or a caption fade to map it again.
    ::testing::AssertionResult stays_iconic(const std::string& window) {
        if (!wait_for([&] { return wm_state(window) == "Iconic"; }, 60))
            return ::testing::AssertionFailure() << "never iconic: WM_STATE " << wm_state(window);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            if (wm_state(window) != "Iconic" || main_window_visible())
                return ::testing::AssertionFailure() << "shown again: WM_STATE " << wm_state(window);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ::testing::AssertionSuccess();
    }

    // Activate on the tray icon shows the window, in the Normal state.
    ::testing::AssertionResult activate_brings_back(const std::string& window) {
        click_tray_icon(20, 790);
        if (!wait_for([&] { return main_window_visible() && wm_state(window) == "Normal"; }, 60))
            return ::testing::AssertionFailure() << "Activate did not bring it back: WM_STATE " << wm_state(window);
        return ::testing::AssertionSuccess();
    }

    // Minimised by the caption's button, then by the window manager: each
    // time it stays iconic and Activate brings it back.
    void minimise_both_ways(const std::string& window, const std::string& when) {
        const std::pair<std::string, std::string> ways[] = {
            {"by the caption's button", "xdotool mousemove --window " + window + " " +
                                            std::to_string(minimise_button_x) + " " +
                                            std::to_string(minimise_button_y) + " click 1"},
            {"by the window manager", "xdotool windowminimize " + window},
        };
        for (const auto& [way, command] : ways) {
            ASSERT_TRUE(x.run(command)) << when << ", " << way;
            EXPECT_TRUE(stays_iconic(window)) << when << ", " << way;
            ASSERT_TRUE(activate_brings_back(window)) << when << ", " << way;
        }
    }

    TempFolder music;
};

}  // namespace

TEST_F(MinimiseOnXvfb, TheButtonAndTheWindowManagerMinimiseIdleAndWhilePlayingAndActivateBringsItBack) {
    const pid_t player = start_player();
    const std::string window = main_window_with_panels();
    ASSERT_FALSE(window.empty());
    ASSERT_FALSE(tray_item().empty());

    minimise_both_ways(window, "idle");
    if (HasFatalFailure()) return;

    ASSERT_TRUE(x.run("xdotool mousemove --window " + window + " " + std::to_string(row_x) + " 140 click 1"));
    ASSERT_TRUE(wait_for([&] { return x.run("xdotool mousemove --window " + window + " " + std::to_string(row_x) +
                                             " " + std::to_string(row_y) + " click --repeat 2 --delay 80 1") &&
                                      wait_for([&] { return window_title(window) == "Tone - Doumi music"; }, 2); }))
        << "the song did not start: " << window_title(window);

    minimise_both_ways(window, "playing");
    EXPECT_TRUE(running(player));
}
