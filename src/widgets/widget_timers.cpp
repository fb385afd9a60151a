#include "widgets/widget_timers.h"

#include "framework/depth_list.h"
#include "platform/window/window_system.h"

#include <algorithm>

namespace {

// Never destroyed: widgets that outlive main still stop their timers on the way out.
std::vector<WidgetTimer>& registry() {
    static auto* timers = new std::vector<WidgetTimer>;
    return *timers;
}

auto find_record(Handle owner, TimerKind kind, int32_t key) {
    auto& timers = registry();
    return std::find_if(timers.begin(), timers.end(), [&](const WidgetTimer& t) {
        return t.owner == owner && t.kind == kind && t.key == key;
    });
}

void deliver_tick(uint32_t timer_id, TimerKind kind) {
    const auto& timers = registry();
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const WidgetTimer& t) { return t.timer_id == timer_id && t.kind == kind; });
    if (it == timers.end()) {
        platform::kill_thread_timer(timer_id);
        return;
    }
    // A copy: the handler may start and stop timers.
    const WidgetTimer timer = *it;
    send_widget_event(timer.widget, WidgetEvent::Timer, timer.key, timer.value);
}

}  // namespace

const std::vector<WidgetTimer>& widget_timers() { return registry(); }

bool start_widget_timer(Handle widget, TimerKind kind, int32_t key, int32_t interval_ms, int32_t value) {
    if (widget <= 0) return false;
    const uint32_t id = platform::set_thread_timer(static_cast<uint32_t>(std::max(interval_ms, 0)), [kind](uint32_t id) {
        if (kind == TimerKind::Window) on_window_timer(id);
        else on_mm_timer(id);
    });
    if (id == 0) return false;
    const WidgetTimer record{widget, widget, id, key, value, kind};
    if (auto it = find_record(widget, kind, key); it != registry().end()) {
        platform::kill_thread_timer(it->timer_id);
        *it = record;
    } else {
        registry().push_back(record);
    }
    return true;
}

bool stop_widget_timer(Handle widget, TimerKind kind, int32_t key) {
    auto it = find_record(widget, kind, key);
    if (widget == 0 || it == registry().end()) return false;
    platform::kill_thread_timer(it->timer_id);
    registry().erase(it);
    return true;
}

void stop_widget_timers(Handle widget) {
    std::erase_if(registry(), [widget](const WidgetTimer& t) {
        if (t.owner != widget) return false;
        platform::kill_thread_timer(t.timer_id);
        return true;
    });
}

void on_window_timer(uint32_t timer_id) { deliver_tick(timer_id, TimerKind::Window); }

void on_mm_timer(uint32_t timer_id) { deliver_tick(timer_id, TimerKind::Multimedia); }
