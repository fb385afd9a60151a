// A skin window's own message handling: painting from the composed buffer,
// following moves and resizes, caption drags and border resizes, caption
// buttons, repaint requests and the show and hide transitions.
#include "framework/skin_window.h"

#include "framework/cursors.h"
#include "framework/depth_list.h"
#include "framework/skin_window_timers.h"
#include "platform/window/window_system.h"

namespace {

Point point_of(intptr_t lparam) {
    auto packed = static_cast<int32_t>(lparam);
    return {low_word(packed), high_word(packed)};
}

CursorKind cursor_of_zone(BorderZone zone) {
    switch (zone) {
    case BorderZone::TopLeft:
    case BorderZone::BottomRight: return CursorKind::SizeNWSE;
    case BorderZone::TopRight:
    case BorderZone::BottomLeft: return CursorKind::SizeNESW;
    case BorderZone::Top:
    case BorderZone::Bottom: return CursorKind::SizeNS;
    case BorderZone::Left:
    case BorderZone::Right: return CursorKind::SizeWE;
    case BorderZone::None: break;
    }
    return CursorKind::Arrow;
}

}  // namespace

void set_cursor_kind(int32_t window, CursorKind kind) {
    if (window != 0) platform::set_class_cursor(window, cursor_for_kind(static_cast<int32_t>(kind)));
}

int32_t call_message_hook(const MessageHook& hook, int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                          intptr_t& result) {
    return hook ? hook(window, message, wparam, lparam, result) : 0;
}

intptr_t SkinWindow::handle_message(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (!window_) return 0;
    const int32_t window = window_;
    intptr_t result = 0;
    // Copies: a hook may destroy the window, which clears them while they run.
    const MessageHook pre_hook = pre_hook_;
    if (call_message_hook(pre_hook, window, message, wparam, lparam, result) != 0) return result;

    bool answered = false;
    intptr_t own = own_handling(message, wparam, lparam, answered);
    if (answered) return own;

    // A destroy during the handling has cleared the post-hook already.
    const MessageHook post_hook = post_hook_;
    if (call_message_hook(post_hook, window, message, wparam, lparam, result) != 0) return result;
    return platform::default_window_proc(window, message, wparam, lparam);
}

intptr_t SkinWindow::own_handling(uint32_t message, uintptr_t wparam, intptr_t lparam, bool& answered) {
    if (message == repaint_message()) {
        present(unpack_update_rect(lparam));
        return 0;
    }
    switch (message) {
        case platform::WM_PAINT:
            if (!layered_ && composed_.surface) {
                present_area(window_, *composed_.surface, {0, 0, window_rect_.w, window_rect_.h});
                changed_.rects.clear();
            } else if (layered_) {
                present();  // uncovered or mapped: all of it again
            }
            break;
        case platform::WM_MOVE: {
            platform::PixelRect r = platform::window_rect(window_);
            window_rect_ = {r.x, r.y, r.w, r.h};
            drag_started_ = 0;
            break;
        }
        case platform::WM_SIZE: {
            platform::PixelRect r = platform::window_rect(window_);
            window_rect_.w = std::max(r.w, min_width_);
            window_rect_.h = std::max(r.h, min_height_);
            if (!layout_suspended_) {
                place_caption_buttons();
                if (!hide_title_) measure_title();
                make_buffers();
                redraw(false);
            }
            break;
        }
        case platform::WM_LBUTTONDOWN: {
            Point p = point_of(lparam);
            bool in_caption = caption_drag_ && point_in_rect({0, 0, window_rect_.w - caption_reserve_, 35}, p);
            if (drag_anywhere_ || in_caption) {
                if (begin_resize(p.x, p.y) == 0) start_caption_drag();
            } else if (begin_resize(p.x, p.y) == 0) {
                caption_button_mouse(p, message);
            }
            break;
        }
        case platform::WM_LBUTTONUP:
            caption_button_mouse(point_of(lparam), message);
            break;
        case platform::WM_MOUSEMOVE: {
            if (!leave_tracking_armed_) {
                track_mouse_leave();
                leave_tracking_armed_ = 1;
            }
            const Point p = point_of(lparam);
            chrome_cursor_.reset();
            if (const int32_t zone = border_hit_test(p.x, p.y); zone != 0)
                chrome_cursor_ = cursor_of_zone(static_cast<BorderZone>(zone));
            else
                caption_button_mouse(p, message);
            break;
        }
        case platform::WM_MOUSELEAVE:
            caption_button_mouse(std::nullopt, message);
            leave_tracking_armed_ = 0;
            break;
        case platform::WM_TIMER:
            on_timer(static_cast<uint32_t>(wparam));
            break;
        case platform::WM_IME_CHAR:
            answered = true;
            return platform::default_window_proc(window_, message, wparam, lparam);
        case platform::WM_DESTROY:
            destroy();
            break;
        case platform::WM_SHOWWINDOW:
            if (transition_kind_ != TransitionKind::None) start_transition(wparam != 0);
            break;
        case platform::WM_CLOSE:
            if (transition_kind_ != TransitionKind::None) {
                // A second close while the hide runs is answered, not acted on twice.
                if (closing_) {
                    answered = true;
                    return 0;
                }
                closing_ = true;
                start_transition(false);
                platform::run_until([this] { return transition_running_ == 0; });
                closing_ = false;
            }
            break;
        default:
            break;
    }
    return 0;
}

void SkinWindow::on_timer(uint32_t timer_id) {
    uint32_t kind = timer_id & 0xFFFF;
    uint32_t argument = timer_id >> 16;
    if (kind == caption_fade_timer) fade_caption_button(static_cast<int32_t>(argument), timer_id);
    else if (kind == transition_timer) step_transition(argument == 1, timer_id);
}

int32_t SkinWindow::border_hit_test(int32_t x, int32_t y) {
    if (!resizable_) return 0;
    BorderZone zone = border_zone(x, y, window_rect_.w, window_rect_.h);
    set_cursor_kind(window_, cursor_of_zone(zone));
    return static_cast<int32_t>(zone);
}

int32_t SkinWindow::begin_resize(int32_t x, int32_t y) {
    if (!resizable_) return 0;
    BorderZone zone = border_zone(x, y, window_rect_.w, window_rect_.h);
    if (zone == BorderZone::None) return 0;
    platform::run_size_loop(window_, sizing_command(zone) - platform::SC_SIZE);
    return static_cast<int32_t>(zone);
}

void SkinWindow::start_caption_drag() {
    drag_started_ = 1;
    platform::run_move_loop(window_);
}

void SkinWindow::start_transition(bool showing) {
    if (!composed_.surface) make_buffers();
    transition_running_ = 1;
    transition_.prepare(window_, *composed_.surface, static_cast<uint8_t>(opacity_),
                        showing && showing_now_ ? SnapshotTime::AfterFirstStep : SnapshotTime::Now);
    apply_round_region(corner_radius_, false);
    const uint32_t timer_id = make_timer_id(transition_timer, showing ? 1 : 0);
    platform::set_timer(window_, timer_id, static_cast<uint32_t>(transition_interval_));
    // A window being shown appears at once, at its first step, not a tick later.
    if (showing) step_transition(true, timer_id);
}

void SkinWindow::step_transition(bool showing, uint32_t timer_id) {
    if (!transition_running_) {
        platform::kill_timer(window_, timer_id);
        return;
    }
    if (!transition_.step(transition_kind_, showing, transition_step_, transition_zoom_phase_)) return;
    platform::kill_timer(window_, timer_id);
    transition_running_ = 0;
    transition_.discard();  // the window's picture copy is as large as the window
    apply_round_region(corner_radius_, true);
    notify_transition_done();
}

void SkinWindow::stop_transition(bool present_now) {
    if (window_) {
        platform::kill_timer(window_, make_timer_id(transition_timer, 1));
        platform::kill_timer(window_, make_timer_id(transition_timer, 0));
    }
    transition_.discard();
    transition_running_ = 0;
    transition_step_ = 0;
    transition_zoom_phase_ = 0;
    if (present_now) present();
}

void SkinWindow::notify_transition_done() {
    if (transition_done_) transition_done_(window_);
}
