// Raw input to window messages: capture and hover, mouse-leave tracking,
// double clicks, focus and keyboard routing, character messages, hot keys,
// pop-up outside clicks, and the move and size drag loops.
#include <algorithm>

#include "platform/code_page.h"
#include "platform/window/window_system_state.h"

namespace platform {

namespace {

bool inside(const WindowRecord& w, int x, int y) { return x >= 0 && y >= 0 && x < w.rect.w && y < w.rect.h; }

uint32_t mouse_key_bits(const WindowSystemState& s) {
    uint32_t bits = s.buttons_down;
    if (s.modifiers & MOD_SHIFT) bits |= MK_SHIFT;
    if (s.modifiers & MOD_CONTROL) bits |= MK_CONTROL;
    return bits;
}

void queue(WindowSystemState& s, WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    s.input_messages.push_back(Msg{window, message, wparam, lparam});
}

void set_hover(WindowSystemState& s, WindowId over) {
    if (over == s.hover) return;
    const WindowId old = s.hover;
    s.hover = over;
    if (old != 0 && s.leave_tracked == old) {
        s.leave_tracked = 0;
        queue(s, old, WM_MOUSELEAVE, 0, 0);
    }
}

// The window a mouse event goes to and the point in its client area.
std::shared_ptr<WindowRecord> route(WindowSystemState& s, const InputEvent& e, int& x, int& y) {
    const WindowId target = s.capture ? s.capture : e.window;
    auto w = find_window(target);
    if (!w) return nullptr;
    if (target == e.window) {
        x = e.x;
        y = e.y;
    } else {
        x = e.screen_x - w->rect.x;
        y = e.screen_y - w->rect.y;
    }
    return w;
}

void show_class_cursor(WindowSystemState& s, const WindowRecord& w) {
    auto it = s.class_cursors.find(w.class_name);
    set_cursor(it == s.class_cursors.end() ? 0 : it->second);
}

void drag_to(WindowSystemState& s, const InputEvent& e) {
    const Drag& d = s.drag;
    auto w = find_window(d.window);
    if (!w) return;
    const int dx = e.screen_x - d.start_pointer.x;
    const int dy = e.screen_y - d.start_pointer.y;
    if (d.kind == DragKind::Move)
        move_window(d.window, PixelRect{d.start_rect.x + dx, d.start_rect.y + dy, d.start_rect.w, d.start_rect.h});
    else
        move_window(d.window, size_drag_rect(d.start_rect, d.zone, dx, dy, w->min_w, w->min_h));
}

void mouse_move(WindowSystemState& s, const InputEvent& e) {
    if (s.drag.kind != DragKind::None && !s.drag.done) {
        drag_to(s, e);
        return;
    }
    auto over = find_window(e.window);
    set_hover(s, over && inside(*over, e.x, e.y) ? e.window : 0);
    int x = 0, y = 0;
    auto target = route(s, e, x, y);
    if (!target || !target->enabled) return;
    if (over && s.hover == over->id) show_class_cursor(s, *over);
    queue(s, target->id, WM_MOUSEMOVE, mouse_key_bits(s), pack_point(x, y));
}

uint32_t button_bit(MouseButton b) {
    if (b == MouseButton::Left) return MK_LBUTTON;
    return b == MouseButton::Right ? MK_RBUTTON : 0u;
}

// A press outside the shown pop-up takes its focus away instead of clicking.
bool outside_popup_press(WindowSystemState& s, const InputEvent& e) {
    if (s.popups.empty()) return false;
    const WindowId popup = s.popups.back();
    auto p = find_window(popup);
    if (!p) return false;
    const bool outside = e.window == 0 || (e.window == popup && !inside(*p, e.x, e.y));
    if (!outside) return false;
    if (s.focus == popup)
        set_focus(0);
    else
        send_message(popup, WM_KILLFOCUS, 0, 0);
    return true;
}

void button_down(WindowSystemState& s, const InputEvent& e) {
    s.buttons_down |= button_bit(e.button);
    s.press_point = ScreenPoint{e.screen_x, e.screen_y};
    if (s.drag.kind != DragKind::None || e.button == MouseButton::Middle) return;
    if (outside_popup_press(s, e)) return;
    int x = 0, y = 0;
    auto target = route(s, e, x, y);
    if (!target || !target->enabled) return;
    const WindowId id = target->id;
    if (s.capture == 0 && s.focus != id) {
        set_focus(id);
        if (!find_window(id)) return;
    }
    const int button = e.button == MouseButton::Left ? 0 : 1;
    const bool twice = target->double_clicks && is_double_click(s.last_press, id, button, e.time_ms, e.screen_x, e.screen_y);
    s.last_press = PressMemory{id, button, e.time_ms, e.screen_x, e.screen_y, twice};
    uint32_t message = button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    if (twice) message = button == 0 ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
    queue(s, id, message, mouse_key_bits(s), pack_point(x, y));
}

void button_up(WindowSystemState& s, const InputEvent& e) {
    s.buttons_down &= ~button_bit(e.button);
    if (s.drag.kind != DragKind::None) {
        if (e.button == MouseButton::Left) s.drag.done = true;  // the loop eats the release
        return;
    }
    if (e.button == MouseButton::Middle) return;
    int x = 0, y = 0;
    auto target = route(s, e, x, y);
    if (!target || !target->enabled) return;
    queue(s, target->id, e.button == MouseButton::Left ? WM_LBUTTONUP : WM_RBUTTONUP, mouse_key_bits(s),
          pack_point(x, y));
}

std::shared_ptr<WindowRecord> keyboard_target(WindowSystemState& s) {
    auto w = find_window(s.focus);
    return w && w->enabled ? w : nullptr;
}

void key_down(WindowSystemState& s, const InputEvent& e) {
    s.keys_down.insert(e.virtual_key);
    if (s.drag.kind != DragKind::None) {
        if (e.virtual_key == VK_ESCAPE && !s.drag.done) {
            s.drag.done = true;
            move_window(s.drag.window, s.drag.start_rect);
        }
        return;
    }
    for (const HotKey& k : s.hot_keys) {
        if (k.virtual_key == e.virtual_key && k.modifiers == (e.modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT))) {
            queue(s, k.window, WM_HOTKEY, static_cast<uintptr_t>(k.id),
                  static_cast<intptr_t>(k.modifiers | (e.virtual_key << 16)));
            return;
        }
    }
    auto target = keyboard_target(s);
    if (!target) return;
    queue(s, target->id, WM_KEYDOWN, e.virtual_key, e.repeat ? (1 | (1 << 30)) : 1);
    if (auto ch = control_char_for_key(e.virtual_key, e.modifiers)) queue(s, target->id, WM_CHAR, *ch, 1);
}

void key_up(WindowSystemState& s, const InputEvent& e) {
    s.keys_down.erase(e.virtual_key);
    if (s.drag.kind != DragKind::None) return;
    auto target = keyboard_target(s);
    if (!target) return;
    queue(s, target->id, WM_KEYUP, e.virtual_key, static_cast<intptr_t>(1 | (1u << 30) | (1u << 31)));
}

void text(WindowSystemState& s, const InputEvent& e) {
    auto target = keyboard_target(s);
    if (!target || !text_types_with(s.modifiers)) return;
    for (char16_t unit : utf8_to_utf16(e.text)) queue(s, target->id, WM_CHAR, unit, 1);
}

void wheel(WindowSystemState& s, const InputEvent& e) {
    auto target = keyboard_target(s);
    if (!target) {
        int x = 0, y = 0;
        target = route(s, e, x, y);
    }
    if (!target || !target->enabled) return;
    const auto delta = static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(e.wheel_delta)));
    queue(s, target->id, WM_MOUSEWHEEL, (delta << 16) | mouse_key_bits(s), pack_point(e.screen_x, e.screen_y));
}

void run_drag(WindowId id, DragKind kind, int zone) {
    WindowSystemState* s = window_state();
    if (!s || !find_window(id) || s->drag.kind != DragKind::None || !(s->buttons_down & MK_LBUTTON)) return;
    s->drag = Drag{kind, id, zone, window_rect(id), s->press_point, false};
    s->backend->capture_mouse(true);
    run_until([s] { return s->drag.done; });
    s->drag = Drag{};
    s->backend->capture_mouse(s->capture != 0);
}

}  // namespace

void translate_input(WindowSystemState& s, const InputEvent& e) {
    if (e.kind != InputKind::Text) s.modifiers = e.modifiers;
    switch (e.kind) {
        case InputKind::MouseMove: mouse_move(s, e); break;
        case InputKind::ButtonDown: button_down(s, e); break;
        case InputKind::ButtonUp: button_up(s, e); break;
        case InputKind::Wheel: wheel(s, e); break;
        case InputKind::PointerLeft:
            if (s.hover == e.window && s.capture == 0) set_hover(s, 0);
            break;
        case InputKind::KeyDown: key_down(s, e); break;
        case InputKind::KeyUp: key_up(s, e); break;
        case InputKind::Text: text(s, e); break;
        case InputKind::FocusGained:
            if (s.popups.empty() && find_window(e.window)) set_focus(e.window);
            break;
        case InputKind::FocusLost:
            if (s.popups.empty() && s.focus == e.window) set_focus(0);
            break;
        case InputKind::CloseRequested:
            if (find_window(e.window)) queue(s, e.window, WM_CLOSE, 0, 0);
            break;
        case InputKind::Unmapped:
            // The program still counts the window as shown; its next show maps it again.
            if (auto w = find_window(e.window)) w->native_shown = false;
            break;
        case InputKind::Minimized:
        case InputKind::Restored:
            // Still shown and still mapped as far as the program goes: only a restore brings it back.
            if (auto w = find_window(e.window)) w->minimized = e.kind == InputKind::Minimized;
            break;
        case InputKind::Exposed:
            // Nothing keeps a copy of what was presented: the window presents
            // it all again when it paints.
            if (auto w = find_window(e.window)) {
                w->whole_present_due = true;
                ask_paint(s, *w);
            }
            break;
        case InputKind::DisplayLost:
            lose_display(s);
            break;
    }
}

void lose_display(WindowSystemState& s) {
    if (s.display_lost) return;
    s.display_lost = true;
    if (auto on_lost = s.on_display_lost) on_lost();
}

void on_window_gone(WindowSystemState& s, WindowId id) {
    if (std::find(s.popups.begin(), s.popups.end(), id) != s.popups.end()) on_popup_shown(s, id, false);
    if (s.focus == id) s.focus = 0;
    if (s.focus_before_popup == id) s.focus_before_popup = 0;
    if (s.capture == id) release_capture();
    if (s.hover == id) s.hover = 0;
    if (s.leave_tracked == id) s.leave_tracked = 0;
    if (s.drag.window == id) s.drag.done = true;
    if (s.last_press.window == id) s.last_press = PressMemory{};
    if (s.text_input_window == id) stop_text_input();
}

void on_popup_shown(WindowSystemState& s, WindowId id, bool shown) {
    std::erase(s.popups, id);
    if (shown) {
        if (s.popups.empty()) s.focus_before_popup = s.focus;
        s.popups.push_back(id);
        s.backend->grab_pointer(id);
        return;
    }
    s.backend->grab_pointer(s.popups.empty() ? 0 : s.popups.back());
    if (!s.popups.empty()) return;
    // Back to the window that had the focus before the first pop-up opened.
    const WindowId back = s.focus_before_popup;
    s.focus_before_popup = 0;
    auto w = find_window(back);
    if (!w || !w->visible || w->destroying) return;
    if (s.focus == 0 || s.focus == id) set_focus(back);
    s.backend->give_focus(back);
}

// ---- public input state ------------------------------------------------------------

void set_capture(WindowId id) {
    WindowSystemState* s = window_state();
    if (!s || !find_window(id)) return;
    s->capture = id;
    s->backend->capture_mouse(true);
}

void release_capture() {
    WindowSystemState* s = window_state();
    if (!s || s->capture == 0) return;
    s->capture = 0;
    s->backend->capture_mouse(false);
}

WindowId capture_window() {
    WindowSystemState* s = window_state();
    return s ? s->capture : 0;
}

void set_focus(WindowId id) {
    WindowSystemState* s = window_state();
    if (!s || (id != 0 && !find_window(id)) || s->focus == id) return;
    const WindowId old = s->focus;
    s->focus = id;
    if (old != 0 && find_window(old)) send_message(old, WM_KILLFOCUS, static_cast<uintptr_t>(id), 0);
    if (id != 0 && s->focus == id) send_message(id, WM_SETFOCUS, static_cast<uintptr_t>(old), 0);
}

WindowId focus_window() {
    WindowSystemState* s = window_state();
    return s ? s->focus : 0;
}

void track_mouse_leave(WindowId id) {
    WindowSystemState* s = window_state();
    if (!s || !find_window(id)) return;
    if (s->hover != id) {
        queue(*s, id, WM_MOUSELEAVE, 0, 0);  // already outside: at once
        if (s->leave_tracked == id) s->leave_tracked = 0;
        return;
    }
    s->leave_tracked = id;
}

bool key_is_down(uint32_t virtual_key) {
    WindowSystemState* s = window_state();
    if (!s) return false;
    switch (virtual_key) {
        case VK_SHIFT: return s->modifiers & MOD_SHIFT;
        case VK_CONTROL: return s->modifiers & MOD_CONTROL;
        case VK_MENU: return s->modifiers & MOD_ALT;
        case VK_LBUTTON: return s->buttons_down & MK_LBUTTON;
        case VK_RBUTTON: return s->buttons_down & MK_RBUTTON;
        default: return s->keys_down.contains(virtual_key);
    }
}

bool register_hot_key(WindowId window, int id, uint32_t modifiers, uint32_t virtual_key) {
    WindowSystemState* s = window_state();
    if (!s || !find_window(window)) return false;
    for (const HotKey& k : s->hot_keys)
        if ((k.window == window && k.id == id) || (k.virtual_key == virtual_key && k.modifiers == modifiers))
            return false;
    s->hot_keys.push_back(HotKey{window, id, modifiers, virtual_key});
    return true;
}

bool unregister_hot_key(WindowId window, int id) {
    WindowSystemState* s = window_state();
    if (!s) return false;
    return std::erase_if(s->hot_keys, [&](const HotKey& k) { return k.window == window && k.id == id; }) > 0;
}

void run_move_loop(WindowId window) { run_drag(window, DragKind::Move, 0); }

void run_size_loop(WindowId window, int zone) {
    if (zone >= SizeLeft && zone <= SizeBottomRight) run_drag(window, DragKind::Size, zone);
}

}  // namespace platform
