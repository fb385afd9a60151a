// The exit road with recording steps: its order, what it passes, and the
// ways that lead onto it.
#include "framework/settings.h"
#include "framework/toolkit.h"
#include "library/player_state.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "library/scan_worker.h"
#include "shell/app.h"
#include "shell/exit_road.h"
#include "shell/main_window.h"
#include "shell/worker_stop.h"
#include "platform/clock.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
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

// The stops a test adds hold its locals: none may be asked once it is over.
class WorkerStops : public ::testing::Test {
protected:
    void SetUp() override { saved_ = set_worker_stops({}); }
    void TearDown() override { set_worker_stops(std::move(saved_)); }

private:
    std::vector<WorkerStop> saved_;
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

TEST_F(WorkerStops, TheExitStopsAScanUnderWayWithinItsTime) {
    install_worker_stops();
    TempFolder music;
    for (int i = 0; i < 200; ++i) std::ofstream(music.path() / (std::to_string(i) + ".wav")) << "x";
    // Each probe takes a while, so the scan runs far longer than the stop takes;
    // `held` counts the probe's copies, one of them the running job's.
    auto held = std::make_shared<int>(0);
    std::atomic<int> probed{0};
    scan_worker.set_probe([held, &probed](const std::filesystem::path&) {
        ++probed;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::optional<double>(1);
    });
    const long idle_copies = held.use_count();
    AddingJob job;
    job.folder = music.path();
    job.on_batch = [](std::vector<FoundFile>) {};
    scan_worker.enqueue(std::move(job));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (probed == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_GT(probed, 0);

    EXPECT_TRUE(stop_workers(worker_stop_timeout_ms)) << "the scan ended within the exit's time";
    EXPECT_EQ(held.use_count(), idle_copies) << "no job holds the probe: the worker has ended";
    EXPECT_LT(probed, 200);

    scan_worker.resume();
    scan_worker.set_probe({});
}
