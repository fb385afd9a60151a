// The exit road with recording steps: its order, what it passes, and the
// ways that lead onto it.
#include "framework/settings.h"
#include "framework/toolkit.h"
#include "library/player_state.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "shell/exit_road.h"
#include "shell/main_window.h"
#include "shell/worker_stop.h"
#include "platform/clock.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ExitRoad : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_program_folder(folder.path());
        saved_steps = set_exit_steps(recording_steps());
        player_state = PlayerState{};
    }
    void TearDown() override {
        set_exit_steps(saved_steps);
        platform::set_program_folder({});
        gdiplus_token = 0;
    }

    ExitSteps recording_steps() {
        auto note = [this](std::string step) { return [this, step] { log.push_back(step); }; };
        auto note_value = [this](std::string step) {
            return [this, step](int32_t value) { log.push_back(step + " " + std::to_string(value)); };
        };
        return {
            .remove_tray_icon = note("remove tray icon"),
            .save_play_mode = note_value("save play mode"),
            .silence_channel = note_value("volume 0"),
            .stop_and_free = note_value("stop and free"),
            .free_stream = note_value("free stream"),
            .shutdown_audio = note("shut audio down"),
            .stop_workers = note("stop workers"),
            .close_database = note("close database"),
            .destroy_main_window = note("destroy main window"),
            .stop_window_system = note("stop window system"),
            .end_process = note_value("end process"),
        };
    }

    TempFolder folder;
    ExitSteps saved_steps;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ExitRoad, RunsEveryStepInOrderWithThePlayModeAndChannel) {
    player_state.play_mode = 4;
    player_state.channel = 17;
    gdiplus_token = 1;
    exit_player();
    const std::vector<std::string> expected = {
        "remove tray icon",    "save play mode 4",   "volume 0 17",   "stop and free 17",
        "free stream 17",      "shut audio down",    "stop workers",  "close database",
        "destroy main window", "stop window system", "end process 0",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(gdiplus_token, 0u);
}

TEST_F(ExitRoad, ShutdownDoesSomethingOnlyInModeOne) {
    for (int32_t mode : {0, 2, -1}) shutdown_player(mode);
    EXPECT_TRUE(log.empty());
}

TEST_F(ExitRoad, TerminateSelfStopsTheWindowSystemOnlyWhenItRuns) {
    terminate_self(3);
    EXPECT_EQ(log, std::vector<std::string>{"end process 3"});
    log.clear();
    gdiplus_shutdown(0);
    gdiplus_shutdown(5);
    EXPECT_EQ(log, std::vector<std::string>{"stop window system"});
}

TEST_F(ExitRoad, WithoutAChannelTheRealStepsDoNothingHarmfulAndThePlayModeIsSaved) {
    ExitSteps steps = real_exit_steps();
    steps.destroy_main_window = [] {};
    steps.end_process = [this](int32_t code) { log.push_back("end " + std::to_string(code)); };
    set_exit_steps(steps);
    std::filesystem::create_directories(folder.path() / "Bin/config");
    player_state.play_mode = 5;
    exit_player();
    EXPECT_EQ(log, std::vector<std::string>{"end 0"});
    EXPECT_EQ(read_setting("Player", "PlayMode"), "5");
}

// Closing the main window runs the exit road until the message handler is
// installed, and afterwards while no tray icon is shown.
TEST_F(ExitRoad, ClosingTheMainWindowWithoutATrayIconExits) {
    ASSERT_NE(platform::start_headless_window_system({}), nullptr);
    intptr_t result = 0;
    main_window_procedure(1, platform::WM_CLOSE, 0, 0, result);
    EXPECT_EQ(log.back(), "end process 0");
    log.clear();

    int handled = 0;
    set_main_window_message_handler([&](int32_t, uint32_t message, uintptr_t, intptr_t, intptr_t&) {
        handled += message == platform::WM_CLOSE;
        return 1;
    });
    EXPECT_FALSE(tray_icon.is_shown());
    EXPECT_EQ(main_window_procedure(1, platform::WM_CLOSE, 0, 0, result), 1);
    EXPECT_EQ(log.back(), "end process 0");
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(main_window_procedure(1, platform::WM_MOUSEMOVE, 0, 0, result), 1);
    set_main_window_message_handler({});
    platform::stop_window_system();
}

// Its stops hold this test's locals: none may be asked once it is over.
class WorkerStops : public ::testing::Test {
protected:
    void TearDown() override { remove_worker_stops(); }
};

TEST_F(WorkerStops, EveryStopIsAskedWithOneDeadlineAndAllMustEnd) {
    std::vector<int64_t> deadlines;
    add_worker_stop([&](int64_t deadline_ms) {
        deadlines.push_back(deadline_ms);
        return true;
    });
    add_worker_stop([&](int64_t deadline_ms) {
        deadlines.push_back(deadline_ms);
        return false;  // one worker did not end in time
    });
    const int64_t before = platform::monotonic_ms();
    EXPECT_FALSE(stop_workers(2000));
    ASSERT_EQ(deadlines.size(), 2u);
    EXPECT_EQ(deadlines[0], deadlines[1]);
    EXPECT_GE(deadlines[0], before + 2000);
    EXPECT_LE(deadlines[0], platform::monotonic_ms() + 2000);
}
