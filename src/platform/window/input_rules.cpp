#include "platform/window/input_rules.h"

#include <algorithm>
#include <cstdlib>

#include "platform/window/messages.h"

namespace platform {

bool is_double_click(const PressMemory& last, int32_t window, int button, int64_t time_ms, int x, int y) {
    if (last.was_double || last.window != window || last.button != button) return false;
    if (time_ms - last.time_ms > kDoubleClickMs || time_ms < last.time_ms) return false;
    return std::abs(x - last.x) <= kDoubleClickSlop && std::abs(y - last.y) <= kDoubleClickSlop;
}

bool text_types_with(uint32_t modifiers) {
    const bool control = modifiers & MOD_CONTROL, alt = modifiers & MOD_ALT;
    return control == alt;
}

std::optional<char16_t> control_char_for_key(uint32_t virtual_key, uint32_t modifiers) {
    switch (virtual_key) {
        case VK_BACK: return u'\b';
        case VK_TAB: return u'\t';
        case VK_RETURN: return u'\r';
        case VK_ESCAPE: return char16_t{27};
        default: break;
    }
    if ((modifiers & MOD_CONTROL) && !(modifiers & MOD_ALT) && virtual_key >= VK_A && virtual_key <= VK_Z)
        return static_cast<char16_t>(virtual_key - VK_A + 1);
    return std::nullopt;
}

PixelRect size_drag_rect(const PixelRect& start, int zone, int dx, int dy, int min_w, int min_h) {
    const bool left = zone == SizeLeft || zone == SizeTopLeft || zone == SizeBottomLeft;
    const bool right = zone == SizeRight || zone == SizeTopRight || zone == SizeBottomRight;
    const bool top = zone == SizeTop || zone == SizeTopLeft || zone == SizeTopRight;
    const bool bottom = zone == SizeBottom || zone == SizeBottomLeft || zone == SizeBottomRight;
    PixelRect r = start;
    min_w = std::max(min_w, 1);
    min_h = std::max(min_h, 1);
    if (right) r.w = std::max(start.w + dx, min_w);
    if (bottom) r.h = std::max(start.h + dy, min_h);
    if (left) {
        r.w = std::max(start.w - dx, min_w);
        r.x = start.x + start.w - r.w;
    }
    if (top) {
        r.h = std::max(start.h - dy, min_h);
        r.y = start.y + start.h - r.h;
    }
    return r;
}

int64_t next_timer_due(int64_t due_ms, int64_t now_ms, uint32_t period_ms) {
    const int64_t period = std::max(period_ms, kMinimumTimerMs);
    const int64_t next = due_ms + period;
    return next > now_ms ? next : now_ms + period;
}

int64_t timer_due_on_grid(int64_t due_ms, uint32_t period_ms, int64_t grid_ms) {
    if (grid_ms <= 0 || period_ms % grid_ms != 0) return due_ms;
    const int64_t past = due_ms % grid_ms;
    return past == 0 ? due_ms : due_ms + (past > 0 ? grid_ms - past : -past);
}

UnmapCause unmap_cause(std::optional<long> wm_state, bool net_wm_hidden) {
    constexpr long iconic_state = 3;
    return wm_state == iconic_state || net_wm_hidden ? UnmapCause::Iconified : UnmapCause::Withdrawn;
}

}  // namespace platform
