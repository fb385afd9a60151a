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

}  // namespace

const std::vector<WidgetTimer>& widget_timers() { return registry(); }

bool start_widget_timer(Handle widget, TimerKind kind, int32_t key, int32_t interval_ms, int32_t value) {
    if (widget <= 0) return false;
    // Stopping or restarting the record kills this timer, so its handler
    // never outlives what it holds.
    const uint32_t id = platform::set_thread_timer(
        static_cast<uint32_t>(std::max(interval_ms, 0)),
        [widget, key, value](uint32_t) { send_widget_event(widget, WidgetEvent::Timer, key, value); });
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
