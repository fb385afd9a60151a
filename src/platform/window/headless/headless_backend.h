// The headless window backend: the window system without a display, for
// tests and CI. What it supports:
//  [x] windows as records on a virtual screen: position, size, shown, minimised, topmost, stacking
//  [x] every present captured (picture, rect, opacity, time) and read back;
//      the screen composed from the windows' pictures as a compositor would
//  [x] injected input through the same translation as real input: pointer
//      moves (the window under the point gets them; a held button keeps them
//      on the pressed window), presses, wheel, keys, typed text, close and
//      focus requests from the "desktop"
//  [x] a virtual clock: it moves when the test says so, or jumps to the next
//      timer when the UI thread would otherwise wait (jump_to_timers)
//  [x] pointer grab for pop-ups: a press on no window reaches the grabbing pop-up
//  [x] cursors, clipboard and text-input rectangle recorded for reading back
//  [ ] nothing reaches a real screen
//
// Threads: injection and read-back on the UI thread; now_ms() and wake() any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/window/window_backend.h"

namespace platform {

struct HeadlessOptions {
    PixelRect screen{0, 0, 1920, 1080};
    PixelRect work_area{0, 0, 1920, 1040};
    int64_t start_ms = 1'000'000;
    bool jump_to_timers = true;
    bool capture_pictures = true;  // false: captures keep rect and opacity only
};

class HeadlessBackend final : public WindowBackend {
public:
    struct Capture {
        WindowId window = 0;
        PixelRect rect;
        uint8_t alpha = 255;
        bool layered = false;
        Surface picture;  // the window's whole picture after the present
        int64_t time_ms = 0;
    };

    explicit HeadlessBackend(HeadlessOptions options = {});

    // ---- injection (translated when a loop next runs) ----
    void move_pointer(int screen_x, int screen_y);
    void press(MouseButton button = MouseButton::Left);
    void release(MouseButton button = MouseButton::Left);
    void click(int screen_x, int screen_y, MouseButton button = MouseButton::Left);
    void wheel(int delta);
    void key_down(uint32_t virtual_key, uint32_t modifiers = 0);
    void key_up(uint32_t virtual_key, uint32_t modifiers = 0);
    void key_press(uint32_t virtual_key, uint32_t modifiers = 0);  // down and up
    void type_text(std::string_view utf8);
    void request_close(WindowId window);
    void desktop_focus(WindowId window, bool gained);

    // ---- clock ----
    void advance_clock(int64_t ms);  // moves time only
    void run_for(int64_t ms);        // moves time timer by timer, handling what comes due

    // ---- read back ----
    const std::vector<Capture>& captures() const { return captures_; }
    void clear_captures() { captures_.clear(); }
    const Surface* window_picture(WindowId window) const;
    Surface compose_screen(uint32_t background_argb) const;
    bool shown_on_screen(WindowId window) const;
    PixelRect native_rect(WindowId window) const;
    std::vector<WindowId> stacking() const;  // bottom to top
    WindowId pointer_grab() const { return grab_; }
    bool mouse_captured() const { return captured_; }
    CursorId shown_cursor() const { return shown_cursor_; }
    std::optional<PixelRect> text_input_rect() const { return text_rect_; }
    WindowId desktop_focus_window() const { return desktop_focus_; }

    // ---- WindowBackend ----
    bool start() override { return true; }
    void stop() override {}
    int64_t now_ms() override { return clock_ms_.load(); }
    void wait(int64_t deadline_ms) override;
    void wake() override;
    void poll(std::vector<InputEvent>& out) override;
    bool create_window(WindowId id, const NativeWindowSpec& spec) override;
    void destroy_window(WindowId id) override;
    void set_bounds(WindowId id, const PixelRect& rect) override;
    void set_shown(WindowId id, bool shown) override;
    void set_minimized(WindowId id, bool minimized) override;
    void set_title(WindowId id, const std::string& utf8) override;
    void set_topmost(WindowId id, bool topmost) override;
    void set_minimum_size(WindowId, int, int) override {}
    void raise(WindowId id) override;
    void present(WindowId id, const Surface& picture, const PixelRect& area, uint8_t alpha, bool layered) override;
    void grab_pointer(WindowId popup) override { grab_ = popup; }
    void capture_mouse(bool on) override { captured_ = on; }
    void give_focus(WindowId id) override { desktop_focus_ = id; }
    PixelRect screen_bounds() override { return options_.screen; }
    PixelRect work_area(const PixelRect&) override { return options_.work_area; }
    ScreenPoint pointer() override { return pointer_; }
    bool make_cursor(CursorId id, const Surface* picture, int hot_x, int hot_y, SystemCursor kind) override;
    void free_cursor(CursorId) override {}
    void show_cursor(CursorId id) override { shown_cursor_ = id; }
    void set_clipboard(const std::string& utf8) override { clipboard_ = utf8; }
    std::optional<std::string> clipboard() override { return clipboard_; }
    void set_text_input(WindowId id, const PixelRect* caret) override;

private:
    struct NativeWindow {
        NativeWindowSpec spec;
        PixelRect rect;
        bool shown = false;
        bool minimized = false;
        bool topmost = false;
        uint8_t alpha = 255;
        Surface picture;
        uint64_t raised = 0;
    };

    WindowId window_at(int x, int y) const;
    InputEvent pointer_event(InputKind kind) const;
    void key_event(InputKind kind, uint32_t virtual_key, uint32_t modifiers);

    HeadlessOptions options_;
    std::atomic<int64_t> clock_ms_;
    std::mutex wake_mutex_;
    std::condition_variable wake_cv_;
    bool woken_ = false;
    std::vector<InputEvent> pending_;
    std::map<WindowId, NativeWindow> windows_;
    uint64_t raise_counter_ = 0;
    std::vector<Capture> captures_;
    ScreenPoint pointer_;
    WindowId under_pointer_ = 0;
    WindowId pressed_window_ = 0;
    uint32_t modifiers_ = 0;
    WindowId grab_ = 0;
    bool captured_ = false;
    WindowId desktop_focus_ = 0;
    CursorId shown_cursor_ = 0;
    std::optional<std::string> clipboard_;
    std::optional<PixelRect> text_rect_;
};

// Starts the window system on a new headless backend; null when one already runs.
HeadlessBackend* start_headless_window_system(HeadlessOptions options = {});

}  // namespace platform
