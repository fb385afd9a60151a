// Widget timers: one registry for the process, keyed by (widget, key, kind),
// run by the window system's thread timers and delivered to the widget as
// WidgetEvent::Timer (key, value) on the UI thread. A destroyed widget's
// timers are stopped with it. UI thread only.
#pragma once

#include "framework/node.h"

#include <cstdint>
#include <vector>

// Both kinds tick on the UI thread; they only keep separate keys.
enum class TimerKind : int32_t { Window = 0, Multimedia = 1 };

struct WidgetTimer {
    Handle widget = 0;     // where Timer is sent
    Handle owner = 0;      // matched when starting and stopping
    uint32_t timer_id = 0;
    int32_t key = 0;
    int32_t value = 0;     // handed back with every tick
    TimerKind kind = TimerKind::Window;
};

const std::vector<WidgetTimer>& widget_timers();

// Starting a (widget, key, kind) again replaces its timer at once. False,
// changing nothing, when no timer could be made or the widget is 0.
bool start_widget_timer(Handle widget, TimerKind kind, int32_t key, int32_t interval_ms, int32_t value);
// False when the widget held no such timer.
bool stop_widget_timer(Handle widget, TimerKind kind, int32_t key);
// Every timer of the widget, of both kinds.
void stop_widget_timers(Handle widget);

// The tick of a system timer: Timer to the widget whose record holds the id;
// an id no record holds is killed.
void on_window_timer(uint32_t timer_id);
void on_mm_timer(uint32_t timer_id);
