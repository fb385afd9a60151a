// Painting a widget, compositing it into its host and asking the host to
// show it; moving and resizing, which repaint.
#include "widgets/widget.h"

#include "framework/depth_list.h"
#include "framework/draw.h"
#include "framework/skin_window.h"
#include "platform/window/window_system.h"
#include "widgets/compositing.h"
#include "widgets/deferred_repaint.h"
#include "widgets/widget_tree.h"

#include <future>

namespace {

int32_t debug_outline = 0;

// The UI thread's own question first: it needs no lock.
bool on_other_thread() { return !platform::is_ui_thread() && platform::window_system_running(); }

// Runs `task` on the UI thread inside whichever loop runs next and waits for
// it. False when it never ran (no loop will run, or the system stopped).
bool run_on_ui_thread(std::function<void()> task) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // The closure holds the only promise: dropped unrun, it breaks it.
    if (!platform::post_to_ui([task = std::move(task), done = std::move(done)] {
            task();
            done->set_value();
        }))
        return false;
    try {
        finished.get();
    } catch (const std::future_error&) {
        return false;  // dropped unrun when the window system stopped
    }
    return true;
}

}  // namespace

int32_t debug_outline_flag(std::optional<int32_t> set) {
    if (set) debug_outline = *set;
    return debug_outline;
}

const platform::Surface* source_dc_of(Handle handle) {
    const Widget* w = widget_of(handle);
    return w ? w->widget.source : nullptr;
}

int32_t alpha_of(Handle handle) {
    const Widget* w = widget_of(handle);
    return w ? 255 - w->widget.transparency : 0;
}

void paint_if_set_aside(Handle handle) {
    if (Widget* w = widget_of(handle)) paint_if_set_aside(*w);
}

void paint_if_set_aside(Widget& widget) {
    if (!widget.widget.back_buffer.set_aside) return;
    widget.take_buffer_back();
    widget.paint_buffer();
}

void set_window_aside(SkinWindow& window) {
    for (Handle cursor = window.handle(); next_in_depth_list(cursor) && host_hwnd_of(cursor) == window.hwnd();)
        if (Widget* w = widget_of(cursor)) w->set_buffer_aside();
    window.free_buffers();
}

void Widget::repaint(bool force_present, bool no_present) {
    if (!widget.created) return;
    const bool shown = is_visible();
    if (!shown && !force_present) {
        set_buffer_aside();
        return;
    }
    if (widget.back_buffer.set_aside) take_buffer_back();
    paint_buffer();
    if (force_present || (!no_present && shown)) present();
}

void Widget::paint_buffer() {
    BackBuffer& buffer = widget.back_buffer;
    if (!buffer.surface || !buffer.graphics) return;
    buffer.surface->clear(0);
    paint_outlined(*buffer.graphics);
}

// Hidden widgets (a closed page's whole tree) would otherwise each keep a
// picture as large as themselves that nothing shows.
void Widget::set_buffer_aside() {
    BackBuffer& buffer = widget.back_buffer;
    if (buffer.empty()) return;
    if (widget.source == buffer.surface.get()) widget.source = nullptr;
    free_back_buffer(buffer);
    buffer.set_aside = true;
}

void Widget::take_buffer_back() {
    widget.back_buffer = make_back_buffer(widget.rect.w, widget.rect.h);
    if (!widget.source) widget.source = widget.back_buffer.surface.get();
}

void Widget::present(const platform::Surface* source) {
    if (!widget.created) return;
    widget.source = source ? source : widget.back_buffer.surface.get();
    compose_area(node.host, node.visible_rect);
}

void Widget::invalidate() {
    if (on_other_thread()) {
        // Painting and compositing touch the host's buffers: all of it runs on the UI thread.
        run_on_ui_thread([handle = handle_] {
            if (Widget* w = widget_of(handle)) w->invalidate();
        });
        return;
    }
    repaint(false, false);
    request_host_repaint(true);
}

void Widget::invalidate_within(const Rect& area) {
    if (on_other_thread()) {
        invalidate();
        return;
    }
    if (!widget.created) return;
    repaint_within(area);
    show_area(area);
}

void Widget::repaint_within(const Rect& area) {
    BackBuffer& buffer = widget.back_buffer;
    if (!buffer.surface || !buffer.graphics) return;
    platform::Graphics& g = *buffer.graphics;
    g.set_clip(platform::RectF{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                               static_cast<float>(area.h)});
    g.clear(0);
    paint_outlined(g);
    g.reset_clip();
}

void Widget::paint_outlined(platform::Graphics& g) {
    paint(g);
    if (debug_outline != 0) draw_rect_outline(&g, make_argb(0, 255), 0, 0, widget.rect.w - 1, widget.rect.h - 1, 1);
}

void Widget::show_area(const Rect& area) {
    const Rect origin = abs_rect_of(handle_);
    Rect shown;
    if (!is_visible() ||
        !intersect_rects({origin.x + area.x, origin.y + area.y, area.w, area.h}, node.visible_rect, shown))
        return;
    widget.source = widget.back_buffer.surface.get();
    compose_area(node.host, shown);
    widget.repaint_deferred = 0;
    platform::send_message(node.host, SkinWindow::repaint_message(), 0, pack_update_rect(shown));
}

intptr_t Widget::request_host_repaint(bool now) {
    if (!on_other_thread()) return request_host_repaint_here(now);
    intptr_t answer = 0;
    run_on_ui_thread([handle = handle_, now, &answer] {
        if (Widget* w = widget_of(handle)) answer = w->request_host_repaint_here(now);
    });
    return answer;
}

intptr_t Widget::request_host_repaint_here(bool now) {
    if (!widget.created) return 0;
    if (!now) {
        widget.repaint_deferred = 1;
        defer_host_repaint(node.host, node.visible_rect);
        return 0;
    }
    widget.repaint_deferred = 0;
    return platform::send_message(node.host, SkinWindow::repaint_message(), 0, pack_update_rect(node.visible_rect));
}

bool Widget::move_resize(std::optional<int32_t> x, std::optional<int32_t> y, std::optional<int32_t> w,
                         std::optional<int32_t> h) {
    const Rect old = widget.rect;
    const Rect next{x.value_or(old.x), y.value_or(old.y), w.value_or(old.w), h.value_or(old.h)};
    const bool resized = next.w != old.w || next.h != old.h;
    const bool moved = next.x != old.x || next.y != old.y;
    if (!resized && !moved) return false;
    if (!widget.created) {
        widget.rect = next;
        return true;
    }
    const int32_t host = node.host;
    const Rect old_area = node.visible_rect;
    const bool was_shown = is_visible();
    if (resized) {
        free_back_buffer(widget.back_buffer);
        widget.back_buffer = make_back_buffer(next.w, next.h);
        widget.source = widget.back_buffer.surface.get();
    }
    widget.rect = next;
    // The subtree's new places before the handlers: what they show lands there.
    dispatch(WidgetEvent::LayoutChanged, 0, 0);
    broadcast_to_subtree(handle_, WidgetEvent::LayoutChanged, 0, 0);
    if (resized) dispatch(WidgetEvent::Resized, 0, 0);
    if (moved && widget.created) dispatch(WidgetEvent::Moved, 0, 0);
    if (widget.created) repaint(false, false);
    // The old area as it lies now, this widget at its new place (or gone) included.
    if (was_shown) restore_area(host, old_area);
    if (!widget.created) return true;
    if (is_visible()) defer_host_repaint(node.host, node.visible_rect);
    return true;
}
