#include "framework/window_proc.h"

#include "framework/depth_list.h"
#include "framework/skin_window.h"
#include "framework/window_props.h"
#include "platform/window/window_system.h"

#include <map>

namespace {

// The widget each button went down on, per window: only a release on that
// same widget is a click, and a release anywhere clears its pressed flag.
struct PressedWidgets {
    Handle left = 0;
    Handle right = 0;
};

// Never destroyed: windows may still be destroyed after main returns.
std::map<int32_t, PressedWidgets>& pressed_widgets() {
    static auto* pressed = new std::map<int32_t, PressedWidgets>;
    return *pressed;
}

thread_local const WindowMessage* raw_message = nullptr;

// Window coordinates travel as 16-bit halves; under capture they may be negative.
Point message_point(intptr_t lparam) {
    const auto packed = static_cast<int32_t>(lparam);
    return {static_cast<int16_t>(low_word(packed)), high_word(packed)};
}

int32_t relative_point(Handle widget, Point point) {
    const Rect origin = abs_rect_of(widget);
    return pack_point({point.x - origin.x, point.y - origin.y});
}

Handle window_handle(int32_t window) { return get_window_prop(window, WindowProp::WindowHandle); }

Handle mouse_target(int32_t window, Point point) {
    if (Handle capture = get_window_prop(window, WindowProp::CaptureWidget)) return capture;
    return widget_at_point(window_handle(window), point);
}

void send_point(Handle widget, WidgetEvent event, Point point) {
    send_widget_event(widget, event, relative_point(widget, point), 0);
}

void move_focus(int32_t window, Handle target) {
    const Handle focus = get_window_prop(window, WindowProp::FocusWidget);
    if (target == focus || !is_focusable(target)) return;
    set_window_prop(window, WindowProp::FocusWidget, target);
    send_widget_event(target, WidgetEvent::FocusGained, focus, 0);
    send_widget_event(focus, WidgetEvent::FocusLost, target, 0);
}

struct ButtonEvents {
    WidgetEvent down, up, click;
    Handle PressedWidgets::*pressed;
    bool (*set_flag)(Handle, bool);
};
constexpr ButtonEvents left_button{WidgetEvent::LeftDown, WidgetEvent::LeftUp, WidgetEvent::Click,
                                   &PressedWidgets::left, set_left_pressed};
constexpr ButtonEvents right_button{WidgetEvent::RightDown, WidgetEvent::RightUp, WidgetEvent::RightClick,
                                    &PressedWidgets::right, set_right_pressed};

void button_down(int32_t window, Point point, const ButtonEvents& button) {
    const Handle target = mouse_target(window, point);
    if (target == 0) return;
    send_point(target, button.down, point);
    Handle& pressed = pressed_widgets()[window].*button.pressed;
    if (pressed != target) button.set_flag(pressed, false);
    pressed = target;
    button.set_flag(target, true);
    move_focus(window, target);
}

void button_up(int32_t window, Point point, const ButtonEvents& button) {
    const Handle target = mouse_target(window, point);
    if (target != 0) send_point(target, button.up, point);
    Handle& slot = pressed_widgets()[window].*button.pressed;
    const Handle pressed = slot;
    slot = 0;
    const bool was_pressed = button.set_flag(pressed, false);
    if (target != 0 && target == pressed && was_pressed) send_point(target, button.click, point);
}

void mouse_move(int32_t window, Point point) {
    if (Handle capture = get_window_prop(window, WindowProp::CaptureWidget)) {
        send_point(capture, WidgetEvent::MouseMove, point);
        return;
    }
    const Handle hit = widget_at_point(window_handle(window), point);
    const Handle hover = get_window_prop(window, WindowProp::HoverWidget);
    if (hit != hover) {
        set_window_prop(window, WindowProp::HoverWidget, hit);
        send_widget_event(hover, WidgetEvent::MouseLeave, 0, 0);
        send_widget_event(hit, WidgetEvent::MouseEnter, 0, 0);
    }
    if (hit != 0) send_point(hit, WidgetEvent::MouseMove, point);
}

// Shown now rather than at the next move, which would leave it one step behind.
void show_cursor_for_move(int32_t window) {
    SkinWindow* skin_window = SkinWindow::from_window(window);  // the handling may have closed it
    if (!skin_window) return;
    if (std::optional<CursorKind> chrome = skin_window->chrome_cursor()) set_cursor_kind(window, *chrome);
    platform::set_cursor(platform::class_cursor(window));
}

void to_focus(int32_t window, WidgetEvent event, int32_t argument) {
    send_widget_event(get_window_prop(window, WindowProp::FocusWidget), event, argument, 0);
}

void translate(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
        case platform::WM_LBUTTONDOWN:
            button_down(window, message_point(lparam), left_button);
            break;
        case platform::WM_LBUTTONUP:
            button_up(window, message_point(lparam), left_button);
            break;
        case platform::WM_RBUTTONDOWN:
            button_down(window, message_point(lparam), right_button);
            break;
        case platform::WM_RBUTTONUP:
            button_up(window, message_point(lparam), right_button);
            break;
        case platform::WM_LBUTTONDBLCLK:
        case platform::WM_RBUTTONDBLCLK: {
            const Point point = message_point(lparam);
            if (Handle target = mouse_target(window, point))
                send_point(target,
                           message == platform::WM_LBUTTONDBLCLK ? WidgetEvent::LeftDoubleClick
                                                                 : WidgetEvent::RightDoubleClick,
                           point);
            break;
        }
        case platform::WM_MOUSEMOVE:
            mouse_move(window, message_point(lparam));
            break;
        case platform::WM_MOUSEWHEEL:
            to_focus(window, WidgetEvent::Wheel, high_word(static_cast<int32_t>(wparam)) / 120);
            break;
        case platform::WM_MOUSELEAVE: {
            const Handle hover = get_window_prop(window, WindowProp::HoverWidget);
            send_widget_event(hover, WidgetEvent::MouseLeave, 0, 0);
            set_window_prop(window, WindowProp::HoverWidget, 0);
            break;
        }
        case platform::WM_KEYDOWN:
            to_focus(window, WidgetEvent::KeyDown, static_cast<int32_t>(wparam));
            break;
        case platform::WM_KEYUP:
            to_focus(window, WidgetEvent::KeyUp, static_cast<int32_t>(wparam));
            break;
        case platform::WM_CHAR:
            to_focus(window, WidgetEvent::Char, static_cast<int32_t>(wparam));
            break;
        case platform::WM_SETFOCUS:
            to_focus(window, WidgetEvent::FocusGained, 0);
            break;
        case platform::WM_KILLFOCUS:
            to_focus(window, WidgetEvent::FocusLost, 0);
            break;
        default: {
            const WindowMessage current{message, wparam, lparam};
            const WindowMessage* outer = raw_message;
            raw_message = &current;
            to_focus(window, WidgetEvent::RawMessage, static_cast<int32_t>(message));
            raw_message = outer;
            break;
    }
    }
}

}  // namespace

const WindowMessage* current_raw_message() { return raw_message; }

intptr_t toolkit_window_proc(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (message == platform::WM_DESTROY) pressed_widgets().erase(window);
    SkinWindow* skin_window = SkinWindow::from_window(window);
    if (!skin_window) return platform::default_window_proc(window, message, wparam, lparam);
    // Every move chooses the cursor afresh: the arrow unless a widget under
    // the pointer asks for its own, and a border zone or caption button over all.
    if (message == platform::WM_MOUSEMOVE) set_cursor_kind(window, CursorKind::Arrow);
    const intptr_t result = skin_window->handle_message(message, wparam, lparam);
    // The toolkit's own repaint request, sent for every frame a widget shows,
    // is nothing for the widgets.
    if (message != SkinWindow::repaint_message()) translate(window, message, wparam, lparam);
    if (message == platform::WM_MOUSEMOVE) show_cursor_for_move(window);
    return result;
}
