// Pure decisions of input translation and timers, shared by every backend:
// which press is a double click, which key makes a character, where a move
// or size drag puts the window, when a periodic timer ticks next. Any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/graphics/geometry.h"

namespace platform {

// The last press, for double-click detection.
struct PressMemory {
    int32_t window = 0;
    int button = -1;
    int64_t time_ms = 0;
    int x = 0, y = 0;
    bool was_double = false;
};

constexpr int64_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;  // pixels either way (a 4 x 4 box)

// A second press of the same button on the same window, soon and near
// enough, is a double click; the press after a double click starts afresh.
bool is_double_click(const PressMemory& last, int32_t window, int button, int64_t time_ms, int x, int y);

// The character a key makes besides typed text: Backspace 8, Tab 9, Enter 13,
// Esc 27 and Ctrl+A..Z 1..26 (not with Alt).
std::optional<char16_t> control_char_for_key(uint32_t virtual_key, uint32_t modifiers);

// Whether typed text becomes characters under these modifiers: with Ctrl or
// Alt alone held the keys are shortcuts and type nothing; Ctrl and Alt
// together stand for AltGr and type.
bool text_types_with(uint32_t modifiers);

// The window rect while a size drag on `zone` (1..8) has moved the pointer
// by (dx, dy); the moving edges stop at the minimum size.
PixelRect size_drag_rect(const PixelRect& start, int zone, int dx, int dy, int min_w, int min_h);

// Why one of our windows was unmapped from outside, from what the window
// manager says of it: WM_STATE (1 normal, 3 iconic; nullopt when unset) and
// whether _NET_WM_STATE holds _NET_WM_STATE_HIDDEN. An iconified window is
// still shown as far as the program is concerned; a withdrawn one is mapped
// again at its next show.
enum class UnmapCause { Withdrawn, Iconified };
UnmapCause unmap_cause(std::optional<long> wm_state, bool net_wm_hidden);

constexpr uint32_t kMinimumTimerMs = 10;

// The next due time of a periodic timer that ticked at `now_ms`: one period
// after the last due time, but never in the past, so a late loop gets one
// tick rather than a burst.
int64_t next_timer_due(int64_t due_ms, int64_t now_ms, uint32_t period_ms);

// A due time moved up onto the clock's multiples of `grid_ms` when the
// period is a multiple of it (0: no grid). Timers on one grid keep fixed
// phases to each other, so a wake's slack of one grid step gathers them
// into the wakes of the most frequent one.
int64_t timer_due_on_grid(int64_t due_ms, uint32_t period_ms, int64_t grid_ms);

}  // namespace platform
