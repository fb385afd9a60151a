// The UI thread's timers by window and id, kept in due order on every change:
// the queue asks for a due timer at each fetch and before each wait, and
// most of the time none is due. A program runs a dozen or so timers, so one
// short array, which a wake after a sleep finds in few cache lines, beats
// any tree. The thread timers' handlers lie apart, so that keeping the array
// in order moves plain records only. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/window/window_system.h"

namespace platform {

struct Timer {
    WindowId window = 0;
    uint32_t id = 0;
    uint32_t period_ms = 0;
    int64_t due_ms = 0;
};

using TimerTick = std::function<void(uint32_t id)>;

class TimerTable {
public:
    // Adds the timer, or replaces the one of its window and id; a thread
    // timer (window 0) with its handler.
    void set(const Timer& timer, TimerTick on_tick = {});
    bool kill(WindowId window, uint32_t id);
    void kill_all_of(WindowId window);
    const Timer* find(WindowId window, uint32_t id) const;
    // The running thread timer's handler; null when it is not running.
    const TimerTick* on_tick(uint32_t id) const;
    // The earliest timer due at or before `cutoff_ms` (the first of a tie in
    // window and id order); null when none is.
    const Timer* due(int64_t cutoff_ms) const;
    void reschedule(WindowId window, uint32_t id, int64_t due_ms);
    // Nothing while no timer runs.
    std::optional<int64_t> earliest_due_ms() const;

private:
    // Where the timer lies; the number of timers when there is none.
    size_t index_of(WindowId window, uint32_t id) const;
    // Puts the timer at `at` where its due time belongs, moving the others.
    void settle(std::vector<Timer>::iterator at);

    std::vector<Timer> timers_;  // earliest due first, ties in window and id order
    struct ThreadTick {
        uint32_t id = 0;
        TimerTick on_tick;
    };
    std::vector<ThreadTick> ticks_;  // one for each thread timer in timers_
};

}  // namespace platform
