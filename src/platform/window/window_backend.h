// What a window backend provides to the window system: native windows that
// can be placed, shown and presented; raw input, already in window-system
// terms (virtual keys, client and screen points); a clock to wait on;
// cursors, clipboard and display geometry. Queues, timers, focus, capture,
// double clicks and character messages are the window system's, so every
// backend behaves alike.
//
// Threads: UI thread only, except now_ms() and wake(), which any thread may call.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/window_system.h"

namespace platform {

enum class MouseButton { Left, Right, Middle };

enum class InputKind {
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    PointerLeft,     // the pointer left `window`
    KeyDown,
    KeyUp,
    Text,            // typed text, UTF-8
    FocusGained,     // the desktop gave `window` the keyboard focus
    FocusLost,
    CloseRequested,  // the desktop asks `window` to close
    Unmapped,        // something outside the program withdrew `window`
    Minimized,       // the window manager iconified `window`
    Restored,        // the window manager brought `window` back from its icon
    Exposed,         // what `window` showed was lost (it was mapped or uncovered)
    DisplayLost,     // the connection to the display broke; reported once
};

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    WindowId window = 0;        // 0: over none of the program's windows
    int x = 0, y = 0;           // client point in `window`
    int screen_x = 0, screen_y = 0;
    MouseButton button = MouseButton::Left;
    int wheel_delta = 0;        // 120 per notch, positive away from the user
    uint32_t virtual_key = 0;
    uint32_t modifiers = 0;     // MOD_ALT | MOD_CONTROL | MOD_SHIFT
    bool repeat = false;
    std::string text;
    int64_t time_ms = 0;        // on the window clock
};

struct NativeWindowSpec {
    PixelRect rect;
    std::string title_utf8;
    bool layered = false;
    bool popup = false;
    bool skip_taskbar = false;
    bool topmost = false;
    const Surface* icon = nullptr;  // the class icon, if it has one
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    virtual bool start() = 0;
    virtual void stop() = 0;

    virtual int64_t now_ms() = 0;
    // Returns when input may be waiting, wake() was called or the clock
    // reached `deadline_ms` (negative: no deadline).
    virtual void wait(int64_t deadline_ms) = 0;
    virtual void wake() = 0;
    virtual void poll(std::vector<InputEvent>& out) = 0;
    // Sends what was presented and asked for to the display, if the backend
    // holds it back until then: the queue calls this whenever it runs dry.
    virtual void flush() {}
    // How soon after the clock a timer may be due and still run in this
    // wake: timers due close together then share a wake, each keeping its
    // own cadence. Timers whose periods are multiples of it tick on a grid
    // of its steps. 0 keeps every tick exact.
    virtual int64_t timer_slack_ms() { return 0; }

    virtual bool create_window(WindowId id, const NativeWindowSpec& window_spec) = 0;
    virtual void destroy_window(WindowId id) = 0;
    virtual void set_bounds(WindowId id, const PixelRect& rect) = 0;
    virtual void set_shown(WindowId id, bool shown) = 0;
    virtual void set_minimized(WindowId id, bool minimized) = 0;
    virtual void set_title(WindowId id, const std::string& utf8) = 0;
    virtual void set_topmost(WindowId id, bool topmost) = 0;
    virtual void set_minimum_size(WindowId id, int w, int h) = 0;
    virtual void raise(WindowId id) = 0;
    virtual uint64_t native_id(WindowId id) = 0;  // 0 when there is none
    // From now on a broken connection ends the process at once with `exit_code`.
    virtual void end_process_on_display_loss(int exit_code) = 0;
    // `reaction` runs the moment a broken connection is found, inside the
    // call that found it, on that call's thread; a backend that finds it
    // only between calls reports DisplayLost instead.
    virtual void react_to_display_loss(std::function<void()> reaction) { (void)reaction; }
    // Copies `areas` of `picture` (window coordinates, inside the window)
    // into the window, on screen by the next flush(); the rest of it keeps
    // what it showed. Layered: with
    // per-pixel alpha, times `alpha`, and what the areas hold beyond the
    // picture shows nothing.
    virtual void present(WindowId id, const Surface& picture, const std::vector<PixelRect>& areas,
                         uint8_t alpha, bool layered) = 0;

    // While a pop-up is shown, clicks outside the program reach it (0: release).
    virtual void grab_pointer(WindowId popup) = 0;
    virtual void capture_mouse(bool on) = 0;
    virtual void give_focus(WindowId id) = 0;

    virtual PixelRect screen_bounds() = 0;
    virtual PixelRect work_area(const PixelRect& window) = 0;
    virtual ScreenPoint pointer() = 0;

    virtual bool make_cursor(CursorId id, const Surface* picture, int hot_x, int hot_y,
                             SystemCursor kind) = 0;
    virtual void free_cursor(CursorId id) = 0;
    virtual void show_cursor(CursorId id) = 0;

    virtual void set_clipboard(const std::string& utf8) = 0;
    virtual std::optional<std::string> clipboard() = 0;
    virtual void set_text_input(WindowId id, const PixelRect* caret) = 0;  // 0: off
};

// For backends that drive the clock themselves (headless): the earliest
// timer due time, if any timer runs.
std::optional<int64_t> next_timer_due_ms();

}  // namespace platform
