#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include "headless_fixture.h"

namespace platform {
namespace {

constexpr uint32_t kNested = WM_USER + 1;
constexpr uint32_t kFromWorker = WM_USER + 2;
constexpr uint32_t kAfter = WM_USER + 3;

using MessageQueue = HeadlessFixture;
using ThreadedMessageQueue = HeadlessFixture;  // also run under ThreadSanitizer

TEST_F(ThreadedMessageQueue, SendFromWorkerIsHandledInsideANestedLoopOnTheUiThread) {
    const WindowId w = open();
    const auto ui = std::this_thread::get_id();
    std::atomic<bool> nested_running{false};
    bool worker_done = false;
    std::thread::id handled_on;
    handlers[kNested] = [&](const Msg&) -> intptr_t {
        nested_running = true;
        EXPECT_TRUE(run_until([&] { return worker_done; }));
        post_quit(0);
        return 0;
    };
    handlers[kFromWorker] = [&](const Msg& m) -> intptr_t {
        handled_on = std::this_thread::get_id();
        EXPECT_EQ(loop_depth(), 2);
        return static_cast<intptr_t>(m.wparam) * 2;
    };
    std::atomic<intptr_t> result{0};
    std::thread worker([&] {
        while (!nested_running) std::this_thread::yield();
        result = send_message(w, kFromWorker, 21, 0);
        post_to_ui([&] { worker_done = true; });
    });
    post_message(w, kNested);
    run_message_loop();
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(handled_on, ui);
    EXPECT_EQ(logged_ids({kNested, kFromWorker}), (std::vector<uint32_t>{kNested, kFromWorker}));
}

TEST_F(ThreadedMessageQueue, SendToAClosedWindowOrStoppedSystemReturnsZero) {
    const WindowId w = open();
    destroy_window(w);
    std::atomic<intptr_t> result{-1};
    std::thread([&] { result = send_message(w, kFromWorker, 1, 0); }).join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(post_message(w, kAfter));
}

TEST_F(MessageQueue, QuitEndsOnlyTheLoopItWasPostedTo) {
    const WindowId w = open();
    std::vector<std::string> trace;
    handlers[kNested] = [&](const Msg&) -> intptr_t {
        MessageLoop inner;
        post_message(w, kAfter);
        post_quit(3);  // the innermost level: this one
        Msg m;
        while (inner.get_message(m)) dispatch_message(m);
        trace.push_back("inner ended " + std::to_string(inner.exit_code()));
        return 0;
    };
    handlers[kAfter] = [&](const Msg&) -> intptr_t {
        trace.push_back("after");
        return 0;
    };
    MessageLoop outer;
    post_message(w, kNested);
    Msg m;
    ASSERT_TRUE(outer.get_message(m));
    dispatch_message(m);
    // The inner level handled the message posted before its quit; the outer one still runs.
    EXPECT_EQ(trace, (std::vector<std::string>{"after", "inner ended 3"}));
    post_message(w, kAfter);
    ASSERT_TRUE(outer.get_message(m));
    EXPECT_EQ(m.message, kAfter);
    outer.quit(9);
    EXPECT_FALSE(outer.get_message(m));
    EXPECT_EQ(outer.exit_code(), 9);
}

TEST_F(MessageQueue, QuitForAnOuterLevelWaitsUntilTheInnerOneEnds) {
    const WindowId w = open();
    MessageLoop outer;
    bool inner_saw_after = false;
    handlers[kNested] = [&](const Msg&) -> intptr_t {
        outer.quit(5);  // meant for the outer level, asked from inside the inner one
        MessageLoop inner;
        post_message(w, kAfter);
        Msg m;
        while (inner.get_message(m)) {
            if (m.message == kAfter) {
                inner_saw_after = true;
                inner.quit();
            }
            dispatch_message(m);
        }
        return 0;
    };
    post_message(w, kNested);
    Msg m;
    ASSERT_TRUE(outer.get_message(m));
    dispatch_message(m);
    EXPECT_TRUE(inner_saw_after);
    EXPECT_FALSE(outer.get_message(m));
    EXPECT_EQ(outer.exit_code(), 5);
}

TEST_F(MessageQueue, RunUntilPassesAQuitOnToTheLoopThatAskedForIt) {
    const WindowId w = open();
    bool done = false;
    handlers[kNested] = [&](const Msg&) -> intptr_t {
        post_quit(4);  // for run_message_loop, though a run_until level is innermost below
        return 0;
    };
    handlers[kAfter] = [&](const Msg&) -> intptr_t {
        post_message(w, kNested);
        EXPECT_TRUE(run_until([&] { return done; }));
        return 0;
    };
    set_timer(w, 1, 50);
    handlers[WM_TIMER] = [&](const Msg&) -> intptr_t {
        done = true;
        kill_timer(w, 1);
        return 0;
    };
    post_message(w, kAfter);
    EXPECT_EQ(run_message_loop(), 4);
    EXPECT_TRUE(done);
}

TEST_F(ThreadedMessageQueue, ClosuresRunInOrderWithPostsAndAreDroppedAfterTheMainLoop) {
    const WindowId w = open();
    std::vector<int> order;
    handlers[kAfter] = [&](const Msg& m) -> intptr_t {
        order.push_back(static_cast<int>(m.wparam));
        return 0;
    };
    post_message(w, kAfter, 1);
    post_to_ui([&] { order.push_back(2); });
    post_message(w, kAfter, 3);
    std::thread([&] { post_to_ui([&] { order.push_back(4); }); }).join();
    post_to_ui([] { post_quit(0); });
    run_message_loop();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(post_to_ui([&] { order.push_back(5); }));
    pump_pending();
    EXPECT_EQ(order.size(), 4u);
}

// Each closure opens a loop of its own inside the one that ran it, so the
// list of running loops grows while every outer loop is still fetching.
TEST_F(MessageQueue, ClosuresMayOpenNestedLoops) {
    constexpr int kDepth = 12;
    int deepest = 0;
    std::function<void(int)> open_level = [&](int depth) {
        deepest = std::max(deepest, depth);
        if (depth == kDepth) return;
        bool inner_done = false;
        post_to_ui([&, depth] {
            open_level(depth + 1);
            inner_done = true;
        });
        EXPECT_TRUE(run_until([&] { return inner_done; }));
    };
    post_to_ui([&] {
        open_level(1);
        post_quit(3);
    });
    EXPECT_EQ(run_message_loop(), 3);
    EXPECT_EQ(deepest, kDepth);
}

TEST_F(MessageQueue, PumpPendingNeverTakesAQuit) {
    const WindowId w = open();
    MessageLoop loop;
    post_message(w, kAfter);
    post_quit(2);
    pump_pending();
    EXPECT_EQ(logged_ids({kAfter}).size(), 1u);
    Msg m;
    EXPECT_FALSE(loop.get_message(m));
    EXPECT_EQ(loop.exit_code(), 2);
}

TEST_F(MessageQueue, RegisteredMessagesStartAt0xC000AndAreStable) {
    const uint32_t update = register_message("Msg_WM_UPDATERECT");
    const uint32_t taskbar = register_message("TaskbarCreated");
    EXPECT_GE(update, 0xC000u);
    EXPECT_GE(taskbar, 0xC000u);
    EXPECT_NE(update, taskbar);
    EXPECT_EQ(register_message("Msg_WM_UPDATERECT"), update);
}

// ---- timers ---------------------------------------------------------------------

using Timers = HeadlessFixture;

TEST_F(Timers, ALateLoopGetsOneTickPerTimer) {
    const WindowId w = open();
    set_timer(w, 7, 10);
    set_timer(w, 8, 10);
    screen->advance_clock(100);
    pump_pending();
    auto ticks = logged({WM_TIMER});
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].wparam + ticks[1].wparam, 15u);
}

TEST_F(Timers, KillingDropsThePendingTick) {
    const WindowId w = open();
    set_timer(w, 7, 10);
    screen->advance_clock(30);
    Msg taken;
    ASSERT_TRUE(peek_message(taken, PeekMode::Remove));  // taken but not yet dispatched
    EXPECT_EQ(taken.message, WM_TIMER);
    EXPECT_TRUE(kill_timer(w, 7));
    dispatch_message(taken);
    screen->advance_clock(30);
    pump_pending();
    EXPECT_TRUE(logged({WM_TIMER}).empty());
    EXPECT_FALSE(kill_timer(w, 7));
}

TEST_F(Timers, SettingAgainRestartsThePeriod) {
    const WindowId w = open();
    set_timer(w, 1, 100);
    screen->run_for(60);
    set_timer(w, 1, 100);
    screen->run_for(60);
    EXPECT_TRUE(logged({WM_TIMER}).empty());
    screen->run_for(40);
    EXPECT_EQ(logged({WM_TIMER}).size(), 1u);
}

TEST_F(Timers, PeriodicWithATenMillisecondMinimum) {
    const WindowId w = open();
    set_timer(w, 1, 16);
    set_timer(w, 2, 0);
    screen->run_for(160);
    int sixteen = 0, minimum = 0;
    for (const Msg& m : logged({WM_TIMER})) (m.wparam == 1 ? sixteen : minimum)++;
    EXPECT_EQ(sixteen, 10);
    EXPECT_EQ(minimum, 16);
}

TEST_F(Timers, ThreadTimersCallTheirCallbackAndWindowTimersDieWithTheWindow) {
    std::vector<uint32_t> ticks;
    const uint32_t id = set_thread_timer(20, [&](uint32_t tick) { ticks.push_back(tick); });
    const WindowId w = open();
    set_timer(w, 3, 10);
    screen->run_for(40);
    EXPECT_EQ(ticks, (std::vector<uint32_t>{id, id}));
    destroy_window(w);
    EXPECT_FALSE(kill_timer(w, 3));
    EXPECT_TRUE(kill_thread_timer(id));
    screen->run_for(40);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(Timers, AWaitingLoopJumpsTheVirtualClockToTheNextTimer) {
    const WindowId w = open();
    const int64_t start = window_clock_ms();
    int ticks = 0;
    handlers[WM_TIMER] = [&](const Msg&) -> intptr_t {
        if (++ticks == 3) post_quit(0);
        return 0;
    };
    set_timer(w, 1, 200);
    run_message_loop();
    EXPECT_EQ(window_clock_ms() - start, 600);
}

// With a slack, a timer due soon after the wake runs in it, early by at most
// the slack, and keeps its own cadence: as many ticks, in fewer wakes.
TEST_F(Timers, TimersDueWithinTheSlackShareAWake) {
    struct Tick {
        uint32_t id;
        int64_t at;
    };
    const auto ticks_with_slack = [this](int64_t slack) {
        stop_window_system();
        screen = start_headless_window_system({.timer_slack_ms = slack});
        WindowClass test_class;
        test_class.name = "test";
        EXPECT_TRUE(register_class(test_class));
        const WindowId w = open();
        const int64_t start = window_clock_ms();
        std::vector<Tick> ticks;
        std::map<uint32_t, int> left{{30, 20}, {50, 12}};  // 600 ms of each
        handlers[WM_TIMER] = [&, w](const Msg& m) -> intptr_t {
            const auto id = static_cast<uint32_t>(m.wparam);
            ticks.push_back({id, window_clock_ms() - start});
            if (--left[id] == 0) kill_timer(w, id);
            if (left[30] == 0 && left[50] == 0) post_quit(0);
            return 0;
        };
        set_timer(w, 30, 30);
        set_timer(w, 50, 50);
        run_message_loop();
        return ticks;
    };
    const auto wakes = [](const std::vector<Tick>& ticks) {
        std::vector<int64_t> times;
        for (const Tick& t : ticks) times.push_back(t.at);
        times.erase(std::unique(times.begin(), times.end()), times.end());
        return times.size();
    };
    const std::vector<Tick> exact = ticks_with_slack(0), slack = ticks_with_slack(10);
    std::map<uint32_t, int64_t> count;
    for (const Tick& t : exact) EXPECT_EQ(t.at, ++count[t.id] * static_cast<int64_t>(t.id)) << t.id;
    count.clear();
    for (const Tick& t : slack) {
        const int64_t due = ++count[t.id] * static_cast<int64_t>(t.id);
        EXPECT_LE(t.at, due) << t.id;
        EXPECT_GE(t.at, due - 10) << t.id;
    }
    EXPECT_EQ(slack.size(), exact.size());
    EXPECT_LT(wakes(slack), wakes(exact));
}

// Set off the grid of the slack's steps, at times whose phases to each other
// would leave some 50 ms ticks a wake of their own, the timers still tick
// on the grid: every 50 ms tick then shares a wake of the 30 ms timer.
TEST_F(Timers, TimersOnTheSlacksGridShareTheWakesOfTheMostFrequent) {
    stop_window_system();
    screen = start_headless_window_system({.timer_slack_ms = 10});
    WindowClass test_class;
    test_class.name = "test";
    ASSERT_TRUE(register_class(test_class));
    const WindowId w = open();
    std::vector<int64_t> ticks_30, ticks_50;
    handlers[WM_TIMER] = [&](const Msg& m) -> intptr_t {
        (m.wparam == 30 ? ticks_30 : ticks_50).push_back(window_clock_ms());
        if (ticks_30.size() >= 20 && ticks_50.size() >= 12) post_quit(0);
        return 0;
    };
    screen->advance_clock(3);
    set_timer(w, 30, 30);
    screen->advance_clock(14);
    set_timer(w, 50, 50);
    run_message_loop();
    for (int64_t at : ticks_50) EXPECT_TRUE(std::count(ticks_30.begin(), ticks_30.end(), at)) << at;
    for (size_t i = 1; i < ticks_50.size(); ++i) EXPECT_LE(ticks_50[i] - ticks_50[i - 1], 60) << i;
}

TEST_F(ThreadedMessageQueue, FdWatchRunsItsHandlerOnTheUiThread) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string got;
    ASSERT_TRUE(watch_fd(fds[0], [&] {
        char c = 0;
        if (read(fds[0], &c, 1) == 1) got += c;
    }));
    std::thread([&] { EXPECT_EQ(write(fds[1], "x", 1), 1); }).join();
    EXPECT_TRUE(run_until([&] { return !got.empty(); }));
    unwatch_fd(fds[0]);
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(got, "x");
}

}  // namespace
}  // namespace platform
