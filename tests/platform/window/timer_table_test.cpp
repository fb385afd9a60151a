#include "platform/window/timer_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace platform {
namespace {

Timer timer(WindowId window, uint32_t id, int64_t due_ms) { return Timer{window, id, 10, due_ms}; }

struct Expected {
    std::optional<int64_t> earliest;
    WindowId due_window = 0;  // of due(cutoff); 0: none
    uint32_t due_id = 0;
};

TEST(TimerTable, TheEarliestDueTimeFollowsEveryChange) {
    constexpr int64_t cutoff = 100;
    struct Case {
        const char* rule;
        std::function<void(TimerTable&)> changes;
        Expected expected;
    } cases[] = {
        {"nothing runs: no earliest", [](TimerTable&) {}, {std::nullopt}},
        {"the earliest of several",
         [](TimerTable& t) {
             t.set(timer(1, 1, 130));
             t.set(timer(1, 2, 90));
             t.set(timer(2, 1, 110));
         },
         {90, 1, 2}},
        {"none due by the cutoff",
         [](TimerTable& t) {
             t.set(timer(1, 1, 130));
             t.set(timer(2, 1, 101));
         },
         {101}},
        {"killing the earliest: the next one",
         [](TimerTable& t) {
             t.set(timer(1, 1, 95));
             t.set(timer(1, 2, 90));
             t.kill(1, 2);
         },
         {95, 1, 1}},
        {"rescheduling the earliest later: the next one",
         [](TimerTable& t) {
             t.set(timer(1, 1, 95));
             t.set(timer(1, 2, 90));
             t.reschedule(1, 2, 120);
         },
         {95, 1, 1}},
        {"rescheduling another earlier: it",
         [](TimerTable& t) {
             t.set(timer(1, 1, 95));
             t.set(timer(1, 2, 130));
             t.reschedule(1, 2, 80);
         },
         {80, 1, 2}},
        {"setting the earliest again, later: the next one",
         [](TimerTable& t) {
             t.set(timer(1, 1, 95));
             t.set(timer(1, 2, 90));
             t.set(timer(1, 2, 140));
         },
         {95, 1, 1}},
        {"a window's timers killed with it",
         [](TimerTable& t) {
             t.set(timer(1, 1, 90));
             t.set(timer(1, 2, 91));
             t.set(timer(2, 1, 97));
             t.kill_all_of(1);
         },
         {97, 2, 1}},
        {"the last one killed: no earliest",
         [](TimerTable& t) {
             t.set(timer(0, 3, 90));
             t.kill(0, 3);
         },
         {std::nullopt}},
        {"a tie: the first in window and id order",
         [](TimerTable& t) {
             t.set(timer(2, 1, 90));
             t.set(timer(1, 7, 90));
             t.set(timer(1, 9, 90));
         },
         {90, 1, 7}},
    };
    for (const Case& c : cases) {
        TimerTable table;
        c.changes(table);
        EXPECT_EQ(table.earliest_due_ms(), c.expected.earliest) << c.rule;
        const Timer* due = table.due(cutoff);
        EXPECT_EQ(due ? due->window : 0, c.expected.due_window) << c.rule;
        EXPECT_EQ(due ? due->id : 0u, c.expected.due_id) << c.rule;
    }
}

// A long run of changes of every kind, checked after each against a look at
// every timer.
TEST(TimerTable, KeepsTheEarliestALookAtEveryTimerWouldFind) {
    std::mt19937 random(7);
    TimerTable table;
    std::vector<Timer> running;
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 5000; ++step) {
        const WindowId window = pick(3);
        const uint32_t id = static_cast<uint32_t>(pick(4));
        const int64_t due_ms = pick(200);
        auto same = [&](const Timer& t) { return t.window == window && t.id == id; };
        switch (pick(4)) {
            case 0:
                table.set(timer(window, id, due_ms));
                std::erase_if(running, same);
                running.push_back(timer(window, id, due_ms));
                break;
            case 1: EXPECT_EQ(table.kill(window, id), std::erase_if(running, same) > 0); break;
            case 2:
                table.reschedule(window, id, due_ms);
                for (Timer& t : running)
                    if (same(t)) t.due_ms = due_ms;
                break;
            default:
                if (pick(10) == 0) {
                    table.kill_all_of(window);
                    std::erase_if(running, [&](const Timer& t) { return t.window == window; });
                }
        }
        std::optional<int64_t> earliest;
        for (const Timer& t : running) earliest = std::min(earliest.value_or(INT64_MAX), t.due_ms);
        ASSERT_EQ(table.earliest_due_ms(), earliest) << "step " << step;
        const int64_t cutoff = pick(200);
        const Timer* due = table.due(cutoff);
        ASSERT_EQ(due != nullptr, earliest && *earliest <= cutoff) << "step " << step;
        if (due) {
            EXPECT_EQ(due->due_ms, *earliest) << "step " << step;
        }
        for (uint32_t thread_id = 0; thread_id < 4; ++thread_id) {
            const bool runs = std::any_of(running.begin(), running.end(),
                                          [&](const Timer& t) { return t.window == 0 && t.id == thread_id; });
            ASSERT_EQ(table.on_tick(thread_id) != nullptr, runs) << "step " << step << ", thread timer " << thread_id;
        }
    }
}

// A thread timer's handler is the one it was last set with, for as long as
// it runs; window timers have none.
TEST(TimerTable, AThreadTimerKeepsItsLatestHandlerWhileItRuns) {
    TimerTable table;
    std::vector<int> called;
    auto handler = [&](int n) { return [&called, n](uint32_t) { called.push_back(n); }; };
    table.set(timer(0, 1, 50), handler(1));
    table.set(timer(0, 2, 40), handler(2));
    table.set(timer(3, 1, 30));
    table.set(timer(0, 1, 60), handler(3));  // set again: the new handler
    table.reschedule(0, 2, 70);               // moved past the others: still its own
    for (uint32_t id : {1u, 2u}) {
        const TimerTick* tick = table.on_tick(id);
        ASSERT_TRUE(tick && *tick) << id;
        (*tick)(id);
    }
    EXPECT_EQ(called, (std::vector<int>{3, 2}));
    EXPECT_TRUE(table.kill(0, 1));
    EXPECT_EQ(table.on_tick(1), nullptr);
    table.kill_all_of(3);
    ASSERT_NE(table.on_tick(2), nullptr);
    table.kill_all_of(0);
    EXPECT_EQ(table.on_tick(2), nullptr);
}

}  // namespace
}  // namespace platform
