#include "platform/window/timer_table.h"

#include <algorithm>
#include <tuple>

namespace platform {
namespace {

bool due_before(const Timer& a, const Timer& b) {
    return std::tie(a.due_ms, a.window, a.id) < std::tie(b.due_ms, b.window, b.id);
}

}  // namespace

size_t TimerTable::index_of(WindowId window, uint32_t id) const {
    size_t i = 0;
    while (i < timers_.size() && !(timers_[i].window == window && timers_[i].id == id)) ++i;
    return i;
}

void TimerTable::settle(std::vector<Timer>::iterator at) {
    const auto after = std::upper_bound(at + 1, timers_.end(), *at, due_before);
    if (after != at + 1) {
        std::rotate(at, at + 1, after);
        return;
    }
    const auto before = std::upper_bound(timers_.begin(), at, *at, due_before);
    std::rotate(before, at, at + 1);
}

void TimerTable::set(const Timer& timer, TimerTick on_tick) {
    const size_t i = index_of(timer.window, timer.id);
    if (i == timers_.size()) timers_.push_back(timer);
    else timers_[i] = timer;
    settle(timers_.begin() + static_cast<std::ptrdiff_t>(i));
    if (timer.window != 0) return;
    const auto tick = std::find_if(ticks_.begin(), ticks_.end(), [&](const ThreadTick& t) { return t.id == timer.id; });
    if (tick == ticks_.end()) ticks_.push_back({timer.id, std::move(on_tick)});
    else tick->on_tick = std::move(on_tick);
}

bool TimerTable::kill(WindowId window, uint32_t id) {
    const size_t i = index_of(window, id);
    if (i == timers_.size()) return false;
    timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
    if (window == 0) std::erase_if(ticks_, [id](const ThreadTick& t) { return t.id == id; });
    return true;
}

void TimerTable::kill_all_of(WindowId window) {
    std::erase_if(timers_, [window](const Timer& t) { return t.window == window; });
    if (window == 0) ticks_.clear();
}

const Timer* TimerTable::find(WindowId window, uint32_t id) const {
    const size_t i = index_of(window, id);
    return i == timers_.size() ? nullptr : &timers_[i];
}

const TimerTick* TimerTable::on_tick(uint32_t id) const {
    for (const ThreadTick& tick : ticks_)
        if (tick.id == id) return &tick.on_tick;
    return nullptr;
}

const Timer* TimerTable::due(int64_t cutoff_ms) const {
    if (timers_.empty() || timers_.front().due_ms > cutoff_ms) return nullptr;
    return &timers_.front();
}

void TimerTable::reschedule(WindowId window, uint32_t id, int64_t due_ms) {
    const size_t i = index_of(window, id);
    if (i == timers_.size()) return;
    timers_[i].due_ms = due_ms;
    settle(timers_.begin() + static_cast<std::ptrdiff_t>(i));
}

std::optional<int64_t> TimerTable::earliest_due_ms() const {
    if (timers_.empty()) return std::nullopt;
    return timers_.front().due_ms;
}

}  // namespace platform
