// The UI thread's timers by window and id, with an index by due time kept
// up to date on every change: the queue asks for a due timer at each fetch
// and before each wait, and most of the time none is due. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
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
    std::map<Key, Timer> timers_;
    std::set<std::pair<int64_t, Key>> by_due_;  // earliest first, ties in key order
};

}  // namespace platform
