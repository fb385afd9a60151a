#include "widgets/deferred_repaint.h"

#include "framework/changed_areas.h"
#include "framework/depth_list.h"
#include "framework/skin_window.h"
#include "framework/window_props.h"
#include "platform/window/window_system.h"
#include "widgets/widget.h"

#include <map>

namespace {

// Never destroyed, like the timer registry: widgets may be destroyed after main.
std::map<int32_t, Rect>& pending_areas() {
    static auto* areas = new std::map<int32_t, Rect>;
    return *areas;
}

}  // namespace

void defer_host_repaint(int32_t window, const Rect& area) {
    if (window == 0) return;
    Rect& pending = pending_areas()[window];
    // The window's property dies with the window: a stale area of a closed one is dropped here.
    const bool first = get_window_prop(window, WindowProp::RepaintPending) == 0;
    if (first) pending = Rect{};
    if (area.w > 0 && area.h > 0) pending = bounding_box(pending, area);
    set_window_prop(window, WindowProp::RepaintPending, 1);
    // One flush per window however many requests come before it runs.
    if (first && !platform::post_to_ui([window] { flush_deferred_repaints(window); }))
        set_window_prop(window, WindowProp::RepaintPending, 0);
}

void flush_deferred_repaints(int32_t window) {
    auto& areas = pending_areas();
    auto it = areas.find(window);
    if (it == areas.end()) return;
    const Rect area = it->second;
    areas.erase(it);
    set_window_prop(window, WindowProp::RepaintPending, 0);
    SkinWindow* host = SkinWindow::from_window(window);
    if (!host) return;
    for (Handle cursor = host->handle(); next_in_depth_list(cursor) && cursor > 0;)
        if (Widget* w = widget_of(cursor)) w->widget.repaint_deferred = 0;
    if (area.w > 0 && area.h > 0) host->present(area);
}
