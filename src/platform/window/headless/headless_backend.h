// The headless window backend: the window system without a display, for
// tests and CI. What it supports:
//  [x] windows as records on a virtual screen: position, size, shown, minimised, topmost, stacking
//  [x] every present captured (picture, rect, opacity, time, areas sent) and read back;
//      the screen composed from the windows' pictures as a compositor would
//  [x] injected input through the same translation as real input: pointer
//      moves (the window under the point gets them; a held button keeps them
//      on the pressed window), presses, wheel, keys, typed text, close and
//      focus requests from the "desktop"
//  [x] a virtual clock: it moves when the test says so, or jumps to the next
//      timer when the UI thread would otherwise wait (jump_to_timers)
//  [x] pointer grab for pop-ups: a press on no window reaches the grabbing pop-up
//  [x] cursors, clipboard and text-input rectangle recorded for reading back
//  [x] every window can blend (the depth-32 visual of the real backend): a
//      window shows with per-pixel alpha while its latest present was layered
//  [x] the display connection breaking (lose_display)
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
    int64_t timer_slack_ms = 0;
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
        std::vector<PixelRect> areas;  // what the present sent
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
    void lose_display();

    // ---- clock ----
    void advance_clock(int64_t ms);  // moves time only
    void run_for(int64_t ms);        // moves time timer by timer, handling what comes due

    // ---- read back ----
    const std::vector<Capture>& captures() const { return state_.captures; }
    void clear_captures() { state_.captures.clear(); }
    const Surface* window_picture(WindowId window) const;
    Surface compose_screen(uint32_t background_argb) const;
    bool shown_on_screen(WindowId window) const;
    PixelRect native_rect(WindowId window) const;
    std::vector<WindowId> stacking() const;  // bottom to top
    WindowId pointer_grab() const { return state_.grab; }
    bool mouse_captured() const { return state_.captured; }
    CursorId shown_cursor() const { return state_.shown_cursor; }
    std::optional<PixelRect> text_input_rect() const { return state_.text_rect; }
    WindowId desktop_focus_window() const { return state_.desktop_focus; }

    // ---- WindowBackend ----
    bool start() override { return true; }
    void stop() override {}
    int64_t now_ms() override { return state_.clock_ms.load(); }
    int64_t timer_slack_ms() override { return state_.options.timer_slack_ms; }
    void wait(int64_t deadline_ms) override;
    void wake() override;
    void poll(std::vector<InputEvent>& out) override;
    bool create_window(WindowId id, const NativeWindowSpec& window_spec) override;
    void destroy_window(WindowId id) override;
    void set_bounds(WindowId id, const PixelRect& rect) override;
    void set_shown(WindowId id, bool shown) override;
    void set_minimized(WindowId id, bool minimized) override;
    void set_title(WindowId id, const std::string& utf8) override;
    void set_topmost(WindowId id, bool topmost) override;
    void set_minimum_size(WindowId, int, int) override {}
    void raise(WindowId id) override;
    // A made-up X window id, distinct from the window system's own number.
    uint64_t native_id(WindowId id) override { return state_.windows.contains(id) ? fake_native_base + id : 0; }
    static constexpr uint64_t fake_native_base = 0x2000000;
    void end_process_on_display_loss(int exit_code) override { state_.exit_code_on_display_loss = exit_code; }
    std::optional<int> exit_code_on_display_loss() const { return state_.exit_code_on_display_loss; }
    void present(WindowId id, const Surface& picture, const std::vector<PixelRect>& areas, uint8_t alpha,
                 bool layered) override;
    void grab_pointer(WindowId popup) override { state_.grab = popup; }
    void capture_mouse(bool on) override { state_.captured = on; }
    void give_focus(WindowId id) override { state_.desktop_focus = id; }
    PixelRect screen_bounds() override { return state_.options.screen; }
    PixelRect work_area(const PixelRect&) override { return state_.options.work_area; }
    ScreenPoint pointer() override { return state_.pointer; }
    bool make_cursor(CursorId id, const Surface* picture, int hot_x, int hot_y, SystemCursor kind) override;
    void free_cursor(CursorId) override {}
    void show_cursor(CursorId id) override { state_.shown_cursor = id; }
    void set_clipboard(const std::string& utf8) override { state_.clipboard = utf8; }
    std::optional<std::string> clipboard() override { return state_.clipboard; }
    void set_text_input(WindowId id, const PixelRect* caret) override;

private:
    struct NativeWindow {
        NativeWindowSpec window_spec;
        PixelRect rect;
        bool shown = false;
        bool minimized = false;
        bool topmost = false;
        bool layered = false;
        uint8_t alpha = 255;
        Surface picture;
        uint64_t raised = 0;
    };

    WindowId window_at(int x, int y) const;
    InputEvent pointer_event(InputKind kind) const;
    void key_event(InputKind kind, uint32_t virtual_key, uint32_t modifiers);

    // Everything the backend keeps, in one place.
    struct State {
        HeadlessOptions options;
        std::atomic<int64_t> clock_ms{0};
        std::mutex wake_mutex;
        std::condition_variable wake_cv;
        bool woken = false;
        std::vector<InputEvent> pending;
        std::map<WindowId, NativeWindow> windows;
        uint64_t raise_counter = 0;
        std::vector<Capture> captures;
        ScreenPoint pointer;
        WindowId under_pointer = 0;
        WindowId pressed_window = 0;
        uint32_t modifiers = 0;
        WindowId grab = 0;
        bool captured = false;
        WindowId desktop_focus = 0;
        CursorId shown_cursor = 0;
        std::optional<std::string> clipboard;
        std::optional<PixelRect> text_rect;
        std::optional<int> exit_code_on_display_loss;
    };
    State state_;
};

// Starts the window system on a new headless backend; null when one already runs.
HeadlessBackend* start_headless_window_system(HeadlessOptions options = {});

}  // namespace platform
