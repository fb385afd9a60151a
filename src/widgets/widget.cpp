// The widget object: attaching, the tree, texts, tags, state, focus and
// capture, and the one dispatch of every event.
#include "widgets/widget.h"

#include "framework/depth_list.h"
#include "framework/skin_window.h"
#include "framework/window_proc.h"
#include "framework/window_props.h"
#include "platform/window/window_system.h"
#include "widgets/compositing.h"
#include "widgets/deferred_repaint.h"
#include "widgets/widget_timers.h"
#include "widgets/widget_tree.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace {

// The block a ChildEvent being delivered carries; null outside one.
thread_local const EventBlock* current_child_block = nullptr;

// The host window of a live parent: the window itself, or an attached widget's host.
int32_t host_of_parent(Handle parent) {
    if (parent < 0) return dynamic_cast<SkinWindow*>(node_of(parent)) ? host_hwnd_of(parent) : 0;
    const Widget* w = widget_of(parent);
    return w ? w->host() : 0;
}

MouseEvent mouse_event(int32_t packed) {
    return {{static_cast<int16_t>(low_word(packed)), high_word(packed)}, packed};
}

std::optional<NotifyCode> notify_code_of(WidgetEvent event) {
    switch (event) {
    case WidgetEvent::Char: return NotifyCode::Char;
    case WidgetEvent::KeyDown: return NotifyCode::KeyDown;
    case WidgetEvent::KeyUp: return NotifyCode::KeyUp;
    case WidgetEvent::LeftDown: return NotifyCode::LeftDown;
    case WidgetEvent::LeftUp: return NotifyCode::LeftUp;
    case WidgetEvent::Click: return NotifyCode::Click;
    case WidgetEvent::LeftDoubleClick: return NotifyCode::LeftDoubleClick;
    case WidgetEvent::RightDown: return NotifyCode::RightDown;
    case WidgetEvent::RightUp: return NotifyCode::RightUp;
    case WidgetEvent::RightClick: return NotifyCode::RightClick;
    case WidgetEvent::RightDoubleClick: return NotifyCode::RightDoubleClick;
    case WidgetEvent::Wheel: return NotifyCode::Wheel;
    case WidgetEvent::MouseMove: return NotifyCode::MouseMove;
    case WidgetEvent::MouseEnter: return NotifyCode::MouseEnter;
    case WidgetEvent::MouseLeave: return NotifyCode::MouseLeave;
    default: return std::nullopt;
    }
}

}  // namespace

Widget* widget_of(Handle handle) { return handle > 0 ? dynamic_cast<Widget*>(node_of(handle)) : nullptr; }

Widget::Widget() {
    handle_ = register_widget_node(*this);
    // Reached by its handle only while attached.
    node.self = 0;
}

Widget::~Widget() {
    assert(firing_ == 0 && "a widget was deleted by its own event callback");
    destroy();
    unregister_handle(handle_);
}

void Widget::release() {
    on_destroy();
    destroy();
    widget.text.release();
    widget.tag_text.release();
    free_back_buffer(widget.back_buffer);
    widget.flat.reset();
    node.abs_rect = node.visible_rect = widget.visible_rect_in_parent = Rect{};
    note_tree_changed();
}

std::unique_ptr<Widget> Widget::clone() const {
    auto copy = std::make_unique<Widget>();
    copy_shared_fields_to(*copy);
    return copy;
}

void Widget::copy_shared_fields_to(Widget& copy) const {
    copy.widget.rect = widget.rect;
    copy.widget.transparency = widget.transparency;
    copy.widget.text = widget.text.clone();
    copy.widget.tag_text = widget.tag_text.clone();
    copy.widget.tag_value = widget.tag_value;
    copy.node.visible = node.visible;
    copy.node.disabled = node.disabled;
    copy.node.focusable = node.focusable;
}

bool Widget::attach(Handle parent, const Rect& rect, const WideText& text, bool focusable, bool visible,
                    bool disabled) {
    if (widget.created) return false;
    const int32_t host = host_of_parent(parent);
    if (host == 0) return false;
    node.self = handle_;
    node.host = host;
    node.parent = parent;
    widget.rect = rect;
    node.visible = visible ? 1 : 0;
    node.disabled = disabled ? 1 : 0;
    widget.transparency = 0;
    widget.source = nullptr;
    set_text(text);
    node.left_pressed = node.right_pressed = 0;
    node.depth = depth_of(parent) + 1;
    node.focusable = focusable ? 1 : 0;
    widget.event_callback = nullptr;
    widget.back_buffer = make_back_buffer(rect.w, rect.h);
    widget.flat.reset();
    widget.created = 1;
    node.abs_rect = node.visible_rect = widget.visible_rect_in_parent = Rect{};
    widget.tag_text.clear();
    widget.tag_value = 0;
    widget.listener = 0;
    node.prev = node.next = 0;
    note_tree_changed();
    link_after_subtree(parent, handle_);
    widget.source = widget.back_buffer.surface.get();
    dispatch(WidgetEvent::Created, 0, 0);
    dispatch(WidgetEvent::LayoutChanged, 0, 0);
    return true;
}

void Widget::destroy() {
    if (!widget.created) return;
    const int32_t host = node.host;
    const Rect area = node.visible_rect;
    const bool shown = is_visible();
    unlink_handle(handle_);
    if (shown) restore_area(host, area);
}

void Widget::forget_in_window(int32_t window, const std::vector<Handle>& descendants) {
    for (WindowProp prop : {WindowProp::FocusWidget, WindowProp::HoverWidget, WindowProp::CaptureWidget}) {
        const Handle named = get_window_prop(window, prop);
        if (named == handle_ || std::find(descendants.begin(), descendants.end(), named) != descendants.end())
            set_window_prop(window, prop, 0);
    }
}

void Widget::restore_area(int32_t window, const Rect& area) {
    compose_area(window, area);
    defer_host_repaint(window, area);
}

Handle Widget::parent() { return dispatch(WidgetEvent::QueryParent, 0, 0); }

Handle Widget::set_parent(Handle new_parent) {
    if (!widget.created || in_subtree(handle_, new_parent)) return 0;
    const int32_t new_host = host_of_parent(new_parent);
    if (new_host == 0) return 0;
    const Handle old_parent = node.parent;
    const int32_t old_host = node.host;
    const Rect old_area = node.visible_rect;
    const bool was_shown = is_visible();
    // Gathered before the move: depths are stale until the end.
    std::vector<Handle> descendants;
    for (Handle cursor = handle_, last = subtree_end(handle_); cursor != last && next_in_depth_list(cursor);)
        descendants.push_back(cursor);

    move_subtree(handle_, new_parent);
    node.host = new_host;
    node.parent = new_parent;
    const int32_t delta = node.depth - (depth_of(new_parent) + 1);
    dispatch(WidgetEvent::LayoutChanged, 0, 0);
    dispatch(WidgetEvent::ParentChanged, new_parent, new_host);
    for (Handle d : descendants) send_widget_event(d, WidgetEvent::HostChanged, new_host, delta);
    for (Handle d : descendants) send_widget_event(d, WidgetEvent::LayoutChanged, 0, 0);
    node.depth -= delta;
    note_tree_changed();
    if (old_host != new_host) forget_in_window(old_host, descendants);

    if (was_shown) restore_area(old_host, old_area);
    if (is_visible()) {
        present();
        defer_host_repaint(node.host, node.visible_rect);
    }
    return old_parent;
}

bool Widget::set_z_order(bool back) {
    if (!widget.created || !move_among_siblings(handle_, back)) return false;
    if (is_visible()) {
        present();
        defer_host_repaint(node.host, node.visible_rect);
    }
    return true;
}

bool Widget::set_focus() {
    if (!widget.created) return false;
    platform::set_focus(node.host);
    const Handle old_focus = get_window_prop(node.host, WindowProp::FocusWidget);
    if (old_focus == handle_) return false;
    // The property first, so has_focus() already holds inside on_focus_gained.
    set_window_prop(node.host, WindowProp::FocusWidget, handle_);
    dispatch(WidgetEvent::FocusGained, 0, 0);
    send_widget_event(old_focus, WidgetEvent::FocusLost, handle_, 0);
    return true;
}

bool Widget::focusable(std::optional<bool> set) {
    if (set) node.focusable = *set ? 1 : 0;
    return node.focusable == 1;
}

void Widget::set_text(const WideText& text) {
    widget.text.assign(text);
    dispatch(WidgetEvent::TextChanged, 0, 0);
}

void Widget::set_text_ansi(std::string_view ansi) {
    set_text(make_wide_text(ansi));
    invalidate();
}

void Widget::set_text_utf16(std::string_view utf16_bytes) { set_text(wrap_wide_bytes(utf16_bytes)); }

WideText Widget::text() const { return widget.text.clone(); }
std::string Widget::text_ansi() const { return widget.text.to_ansi(); }
std::string Widget::text_utf16() const { return widget.text.to_bytes(TextForm::Terminated); }
int32_t Widget::text_length() const { return widget.text.length(); }

void Widget::set_tag(const std::optional<WideText>& tag_text, std::optional<int32_t> tag_value) {
    if (tag_text) widget.tag_text = tag_text->clone();
    if (tag_value) widget.tag_value = *tag_value;
}

void Widget::get_tag(WideText* tag_text, int32_t* tag_value) const {
    if (tag_text) *tag_text = widget.tag_text.clone();
    if (tag_value) *tag_value = widget.tag_value;
}

bool Widget::visible(std::optional<bool> set) {
    if (set) {
        const int32_t value = *set ? 1 : 0;
        if (node.visible != value) note_tree_changed();
        node.visible = value;
        dispatch(WidgetEvent::VisibilityChanged, node.visible, 0);
        if (widget.created) {
            present();
            request_host_repaint(false);
        }
    }
    return node.visible == 1;
}

bool Widget::disabled(std::optional<bool> set) {
    if (set) {
        node.disabled = *set ? 1 : 0;
        dispatch(WidgetEvent::EnabledChanged, node.disabled ? 0 : 1, 0);
        invalidate();
    }
    return node.disabled == 1;
}

bool Widget::is_visible() const { return widget.created && is_shown(handle_); }

bool Widget::is_disabled() const { return widget.created ? ::is_disabled(handle_) : node.disabled == 1; }

int32_t Widget::transparency(std::optional<int32_t> set, bool redraw) {
    if (set) {
        widget.transparency = std::clamp(*set, 0, 255);
        if (redraw && widget.created) {
            present();
            request_host_repaint(false);
        }
    }
    return widget.transparency;
}

EventCallback Widget::set_event_callback(std::optional<EventCallback> callback) {
    if (!callback) return widget.event_callback;
    EventCallback previous = std::move(widget.event_callback);
    widget.event_callback = std::move(*callback);
    return previous;
}

int32_t Widget::fire_event(NotifyCode code, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
    const EventBlock block{code, a1, a2, a3, a4, a5};
    ++firing_;
    if (widget.listener != 0) {
        const EventBlock* outer = current_child_block;
        current_child_block = &block;
        send_widget_event(widget.listener, WidgetEvent::ChildEvent, handle_, static_cast<int32_t>(code));
        current_child_block = outer;
    }
    // A copy: the callback may destroy this widget, which clears its own.
    EventCallback callback = widget.event_callback;
    const int32_t answer = callback && widget.created ? callback(node.host, handle_, code, a1, a2, a3, a4, a5) : 0;
    --firing_;
    return answer;
}

bool Widget::start_timer(int32_t key, int32_t interval_ms, int32_t value) {
    return start_widget_timer(node.self, TimerKind::Window, key, interval_ms, value);
}

bool Widget::start_mm_timer(int32_t key, int32_t interval_ms, int32_t value) {
    return start_widget_timer(node.self, TimerKind::Multimedia, key, interval_ms, value);
}

bool Widget::stop_timer(int32_t key) { return stop_widget_timer(handle_, TimerKind::Window, key); }

bool Widget::stop_mm_timer(int32_t key) { return stop_widget_timer(handle_, TimerKind::Multimedia, key); }

bool Widget::has_focus() const {
    return widget.created && platform::focus_window() == node.host &&
           get_window_prop(node.host, WindowProp::FocusWidget) == handle_;
}

void Widget::capture_mouse() {
    if (!widget.created) return;
    set_window_prop(node.host, WindowProp::CaptureWidget, handle_);
    platform::set_capture(node.host);
}

void Widget::release_mouse() {
    if (!widget.created) return;
    set_window_prop(node.host, WindowProp::CaptureWidget, 0);
    platform::release_capture();
}

bool Widget::is_hovered() const {
    return widget.created && get_window_prop(node.host, WindowProp::HoverWidget) == handle_;
}

int32_t Widget::dispatch(WidgetEvent event, int32_t a1, int32_t a2) {
    switch (event) {
    case WidgetEvent::Created: on_created(); break;
    case WidgetEvent::Destroy: handle_destroy(); break;
    case WidgetEvent::FocusGained: on_focus_gained({a1}); break;
    case WidgetEvent::FocusLost: on_focus_lost({a1}); break;
    case WidgetEvent::VisibilityChanged: on_visibility_changed(a1 != 0); break;
    case WidgetEvent::EnabledChanged: on_enabled_changed(a1 != 0); break;
    case WidgetEvent::Composite:
        if (is_visible())
            if (BackBuffer* composed = composed_buffer_of(node.host)) {
                paint_if_set_aside(handle_);
                blend_widget(*composed, handle_, node.visible_rect);
                SkinWindow::from_window(node.host)->note_changed(node.visible_rect);
            }
        break;
    case WidgetEvent::Moved: on_moved(); break;
    case WidgetEvent::Resized: on_resized(); break;
    case WidgetEvent::Timer: on_timer({a1, a2}); break;
    case WidgetEvent::QueryParent: return node.parent;
    case WidgetEvent::ParentChanged: on_parent_changed({a1, a2}); break;
    case WidgetEvent::LayoutChanged: handle_layout_changed(); break;
    case WidgetEvent::HostChanged:
        node.host = a1;
        node.depth -= a2;
        note_tree_changed();
        break;
    case WidgetEvent::RawMessage: {
        const WindowMessage* raw = current_raw_message();
        if (raw && raw->message == static_cast<uint32_t>(a1)) on_raw_message({raw->message, raw->wparam, raw->lparam});
        else on_raw_message({static_cast<uint32_t>(a1), 0, 0});
        break;
    }
    case WidgetEvent::Repaint: repaint(false, true); break;
    case WidgetEvent::TextChanged: on_text_changed(); break;
    case WidgetEvent::Custom301: on_custom_301({a1, a2}); break;
    case WidgetEvent::ChildEvent: {
        // Sent by number from outside fire_event, it carries only the code.
        EventBlock block = current_child_block ? *current_child_block : EventBlock{static_cast<NotifyCode>(a2)};
        on_child_event({a1, block});
        break;
    }
    default: handle_input(event, a1); break;
    }
    return 0;
}

bool Widget::handle_input(WidgetEvent event, int32_t a1) {
    const std::optional<NotifyCode> code = notify_code_of(event);
    if (!code || !widget.created) return false;
    // A widget that went disabled while hovered still hears the pointer leave.
    if (event != WidgetEvent::MouseLeave && is_disabled()) return false;
    if (event == WidgetEvent::MouseMove) set_cursor_kind(node.host, CursorKind::Arrow);
    if (event == WidgetEvent::MouseEnter || event == WidgetEvent::MouseLeave) fire_event(*code);
    else fire_event(*code, a1);
    // The application may have destroyed the widget.
    if (!widget.created) return true;
    switch (event) {
    case WidgetEvent::Char: on_char({static_cast<uint32_t>(a1)}); break;
    case WidgetEvent::KeyDown: on_key_down({static_cast<uint32_t>(a1)}); break;
    case WidgetEvent::KeyUp: on_key_up({static_cast<uint32_t>(a1)}); break;
    case WidgetEvent::LeftDown: on_left_down(mouse_event(a1)); break;
    case WidgetEvent::LeftUp: on_left_up(mouse_event(a1)); break;
    case WidgetEvent::Click: on_click(mouse_event(a1)); break;
    case WidgetEvent::LeftDoubleClick: on_left_double_click(mouse_event(a1)); break;
    case WidgetEvent::RightDown: on_right_down(mouse_event(a1)); break;
    case WidgetEvent::RightUp: on_right_up(mouse_event(a1)); break;
    case WidgetEvent::RightClick: on_right_click(mouse_event(a1)); break;
    case WidgetEvent::RightDoubleClick: on_right_double_click(mouse_event(a1)); break;
    case WidgetEvent::Wheel: on_wheel({a1}); break;
    case WidgetEvent::MouseMove: on_mouse_move(mouse_event(a1)); break;
    case WidgetEvent::MouseEnter: on_mouse_enter(); break;
    case WidgetEvent::MouseLeave: on_mouse_leave(); break;
    default: break;
    }
    return true;
}

void Widget::handle_destroy() {
    on_destroy();
    stop_widget_timers(handle_);
    free_back_buffer(widget.back_buffer);
    widget.flat.reset();
    const int32_t host = node.host;
    // A capture nobody holds any more would swallow the window's mouse input.
    if (get_window_prop(host, WindowProp::CaptureWidget) == handle_ && platform::capture_window() == host)
        platform::release_capture();
    forget_in_window(host, {});
    node.self = node.host = node.parent = node.depth = 0;
    node.prev = node.next = 0;
    node.visible = node.disabled = node.focusable = 0;
    node.left_pressed = node.right_pressed = 0;
    note_tree_changed();
    widget.rect = Rect{};
    widget.transparency = 0;
    widget.source = nullptr;
    widget.event_callback = nullptr;
    widget.repaint_deferred = 0;
    widget.text.clear();
    widget.listener = 0;
    widget.created = 0;
}

void Widget::handle_layout_changed() {
    node.abs_rect = compute_abs_rect(handle_);
    const Rect visible_rect = compute_visible_rect(handle_);
    if (visible_rect != node.visible_rect) note_tree_changed();
    node.visible_rect = visible_rect;
    widget.visible_rect_in_parent = compute_visible_rect_in_parent(handle_);
}
