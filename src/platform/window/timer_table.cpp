#include "platform/window/timer_table.h"

namespace platform {

void TimerTable::set(Timer timer) {
    const Key key{timer.window, timer.id};
    auto [it, added] = timers_.try_emplace(key);
    if (!added) by_due_.erase({it->second.due_ms, key});
    by_due_.insert({timer.due_ms, key});
    it->second = std::move(timer);
}

bool TimerTable::kill(WindowId window, uint32_t id) {
    auto it = timers_.find({window, id});
    if (it == timers_.end()) return false;
    by_due_.erase({it->second.due_ms, it->first});
    timers_.erase(it);
    return true;
}

void TimerTable::kill_all_of(WindowId window) {
    auto it = timers_.lower_bound({window, 0});
    while (it != timers_.end() && it->first.first == window) {
        by_due_.erase({it->second.due_ms, it->first});
        it = timers_.erase(it);
    }
}

const Timer* TimerTable::find(WindowId window, uint32_t id) const {
    auto it = timers_.find({window, id});
    return it == timers_.end() ? nullptr : &it->second;
}

const Timer* TimerTable::due(int64_t cutoff_ms) const {
    if (by_due_.empty() || by_due_.begin()->first > cutoff_ms) return nullptr;
    return &timers_.find(by_due_.begin()->second)->second;
}

void TimerTable::reschedule(WindowId window, uint32_t id, int64_t due_ms) {
    auto it = timers_.find({window, id});
    if (it == timers_.end()) return;
    // The index's entry moves without being made again.
    auto entry = by_due_.extract({it->second.due_ms, it->first});
    entry.value().first = due_ms;
    by_due_.insert(std::move(entry));
    it->second.due_ms = due_ms;
}

std::optional<int64_t> TimerTable::earliest_due_ms() const {
    if (by_due_.empty()) return std::nullopt;
    return by_due_.begin()->first;
}

}  // namespace platform
