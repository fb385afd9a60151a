#include "platform/window/timer_table.h"

#include <algorithm>
#include <climits>

namespace platform {

namespace {
constexpr int64_t kNone = INT64_MAX;
}  // namespace

void TimerTable::set(Timer timer) {
    const Key key{timer.window, timer.id};
    const int64_t new_due = timer.due_ms;
    auto [it, added] = timers_.try_emplace(key);
    const int64_t old_due = added ? kNone : it->second.due_ms;
    it->second = std::move(timer);
    note_change(old_due, new_due);
}

bool TimerTable::kill(WindowId window, uint32_t id) {
    auto it = timers_.find({window, id});
    if (it == timers_.end()) return false;
    const int64_t old_due = it->second.due_ms;
    timers_.erase(it);
    note_change(old_due, kNone);
    return true;
}

void TimerTable::kill_all_of(WindowId window) {
    std::erase_if(timers_, [window](const auto& entry) { return entry.first.first == window; });
    find_earliest();
}

const Timer* TimerTable::find(WindowId window, uint32_t id) const {
    auto it = timers_.find({window, id});
    return it == timers_.end() ? nullptr : &it->second;
}

const Timer* TimerTable::due(int64_t cutoff_ms) const {
    if (earliest_due_ms_ > cutoff_ms) return nullptr;
    for (const auto& [key, timer] : timers_)
        if (timer.due_ms == earliest_due_ms_) return &timer;
    return nullptr;
}

void TimerTable::reschedule(WindowId window, uint32_t id, int64_t due_ms) {
    auto it = timers_.find({window, id});
    if (it == timers_.end()) return;
    const int64_t old_due = std::exchange(it->second.due_ms, due_ms);
    note_change(old_due, due_ms);
}

std::optional<int64_t> TimerTable::earliest_due_ms() const {
    if (timers_.empty()) return std::nullopt;
    return earliest_due_ms_;
}

void TimerTable::note_change(int64_t old_due_ms, int64_t new_due_ms) {
    if (old_due_ms == earliest_due_ms_ && new_due_ms > old_due_ms)
        find_earliest();
    else
        earliest_due_ms_ = std::min(earliest_due_ms_, new_due_ms);
}

void TimerTable::find_earliest() {
    earliest_due_ms_ = kNone;
    for (const auto& [key, timer] : timers_) earliest_due_ms_ = std::min(earliest_due_ms_, timer.due_ms);
}

}  // namespace platform
