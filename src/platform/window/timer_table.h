// The UI thread's timers by window and id, with the earliest due time kept
// up to date on every change: the queue asks for a due timer at each fetch
// and before each wait, and most of the time none is due. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "platform/window/window_system.h"

namespace platform {

struct Timer {
    WindowId window = 0;
    uint32_t id = 0;
    uint32_t period_ms = 0;
    int64_t due_ms = 0;
    std::function<void(uint32_t)> on_tick;  // thread timers only
};

class TimerTable {
public:
    // Adds the timer, or replaces the one of its window and id.
    void set(Timer timer);
    bool kill(WindowId window, uint32_t id);
    void kill_all_of(WindowId window);
    const Timer* find(WindowId window, uint32_t id) const;
    // The earliest timer due at or before `cutoff_ms` (the first of a tie in
    // window and id order); null when none is.
    const Timer* due(int64_t cutoff_ms) const;
    void reschedule(WindowId window, uint32_t id, int64_t due_ms);
    // Nothing while no timer runs.
    std::optional<int64_t> earliest_due_ms() const;

private:
    using Key = std::pair<WindowId, uint32_t>;
    // After a change to a timer that was due `old_due_ms`: only losing the
    // earliest one needs a look at all of them.
    void note_change(int64_t old_due_ms, int64_t new_due_ms);
    void find_earliest();

    std::map<Key, Timer> timers_;
    int64_t earliest_due_ms_ = INT64_MAX;
};

}  // namespace platform
