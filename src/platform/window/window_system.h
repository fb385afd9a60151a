// The window system: native windows, the UI thread's message queue, timers
// and input, behind one backend (headless for tests, SDL2 for real use).
//
// Threads: the thread that starts the window system is the UI thread. Every
// function here is for the UI thread only, except those marked "any thread".
// A window procedure runs on the UI thread, inside whichever loop dispatched
// the message. A sender on another thread blocks until the UI thread has
// handled its message; every loop services such sends, nested ones included,
// and no lock is held while a handler runs.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/surface.h"
#include "platform/window/messages.h"

namespace platform {

class WindowBackend;

using WindowId = int32_t;  // 0 = none; a closed window's id is never given again
using CursorId = int32_t;  // 0 = the class cursor / system arrow

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

struct Msg {
    WindowId window = 0;
    uint32_t message = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
};

using WindowProc = std::function<intptr_t(WindowId, uint32_t message, uintptr_t wparam, intptr_t lparam)>;

struct WindowClass {
    std::string name;            // UTF-8
    Surface icon;                // the large icon; may be empty
    CursorId cursor = 0;         // shown over the class's windows; 0 = arrow
    bool double_clicks = true;   // second press becomes WM_xBUTTONDBLCLK
};

struct WindowSpec {
    std::string class_name;      // a registered class, UTF-8
    std::u16string title;
    PixelRect rect{0, 0, 380, 250};
    bool layered = false;        // per-pixel alpha; shows nothing until presented
    bool popup = false;          // override-redirect; outside clicks arrive as WM_KILLFOCUS
    bool skip_taskbar = false;
    bool topmost = false;
};

// ---- start and stop -------------------------------------------------------
// Makes the calling thread the UI thread. False when one already runs or the
// backend cannot start.
bool start_window_system(std::unique_ptr<WindowBackend> backend);
// The backend named by PLAYER_WINDOW_BACKEND ("headless" or "sdl2", default sdl2).
bool start_default_window_system();
// A start in two halves, for a thread with work of its own that needs no
// window: made, it starts the backend (for SDL2 mostly waiting for the
// display server and reading the keyboard's compose table) on a thread of
// its own; finish() waits for that and makes the calling thread the UI
// thread, with start_window_system's answer. Nothing else of this layer is
// called in between. Dropped unfinished, it waits and stops the backend.
class WindowSystemStart {
public:
    explicit WindowSystemStart(std::unique_ptr<WindowBackend> backend);
    WindowSystemStart(WindowSystemStart&&) noexcept;
    WindowSystemStart& operator=(WindowSystemStart&&) = delete;
    ~WindowSystemStart();
    bool finish();

private:
    std::unique_ptr<WindowBackend> backend_;
    std::future<bool> started_;  // after backend_: waited for before the backend goes
};
WindowSystemStart begin_default_window_system();
// The libraries the default backend opens when it starts, opened ahead. For the
// start of the program, before its other threads run: while a library is
// being opened, no other thread opens one or starts. Any thread.
void prepare_default_window_system();
// Destroys every window, wakes blocked senders (their sends return 0) and
// drops pending posts.
void stop_window_system();
bool window_system_running();  // any thread
bool is_ui_thread();           // any thread
// When the connection to the display breaks (the X server went away),
// `on_lost` runs once on the UI thread; from then on the windows show
// nothing and every loop level ends, with exit code 1, as soon as it has
// nothing left to handle. Replaces the previous handler; empty: none.
// With X it runs inside the X library's call that found the break, before
// that call goes on: a handler that ends the process (the way out) then
// ends it before the library crashes on its next request.
void set_display_lost_handler(std::function<void()> on_lost);
bool display_lost();
// From now on a broken connection to the display ends the process at once
// with `exit_code`, even from inside a call that would otherwise wait for the
// gone server forever. For the way out, once what is worth keeping is saved.
void end_process_on_display_loss(int exit_code);

// ---- classes, windows and their state -------------------------------------
bool register_class(const WindowClass& window_class);  // false when the name exists
const WindowClass* find_class(std::string_view name);
uint32_t register_message(std::string_view name);      // the same id for the same name; any thread

WindowId create_window(const WindowSpec& window_spec);         // hidden; 0 for an unknown class
void destroy_window(WindowId window);                   // WM_DESTROY first; re-entry is harmless
bool is_window(WindowId window);
void set_window_proc(WindowId window, WindowProc proc);
// WM_CLOSE destroys the window; WM_NCLBUTTONDOWN(HTCAPTION) and
// WM_SYSCOMMAND(SC_MOVE, SC_SIZE + zone) run the move and size loops.
intptr_t default_window_proc(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam);
void set_user_data(WindowId window, void* data);
void* user_data(WindowId window);

PixelRect window_rect(WindowId window);                 // screen coordinates; zero when gone
// Moves and resizes; WM_MOVE (lParam = packed x, y) and WM_SIZE (lParam =
// packed w, h) are sent when position or size changed.
void move_window(WindowId window, const PixelRect& rect);
void set_minimum_size(WindowId window, int w, int h);
// WM_SHOWWINDOW(wParam = shown) is sent before the change, and only when the
// visibility changes. SW_MINIMIZE, SW_MAXIMIZE and SW_RESTORE keep the window shown.
void show_window(WindowId window, int command);
bool is_visible(WindowId window);
bool is_minimized(WindowId window);
void enable_window(WindowId window, bool enabled);      // a disabled window gets no input
bool is_enabled(WindowId window);
void set_topmost(WindowId window, bool topmost);
bool is_topmost(WindowId window);
bool is_layered(WindowId window);
void set_layered(WindowId window, bool layered);
void set_title(WindowId window, std::u16string_view title);
std::u16string window_title(WindowId window);
std::string window_class_name(WindowId window);
// The desktop's own id for the window (an X window id), for handing to
// another program that places its windows above ours; 0 when gone.
uint64_t native_window_id(WindowId window);
void raise_window(WindowId window);                     // to the front, with the keyboard focus

// ---- presenting -----------------------------------------------------------
// A present made while a loop runs reaches the screen when the loop has
// handled everything pending (so one turn's presents go out together); one
// made outside every loop, at once.
// A layered window's picture: `picture` (premultiplied) times `alpha`,
// placed at `rect` (the window moves and resizes silently, without WM_MOVE
// or WM_SIZE). Only the `changed` areas (window coordinates) are sent when
// the window showed this same picture at this size and opacity last; all of
// it otherwise, or when no areas are given. A hidden window stays hidden.
void present_layered(WindowId window, const Surface& picture, const PixelRect& rect, uint8_t alpha,
                     const std::vector<PixelRect>& changed = {});
// Copies `area` of `picture` (window coordinates) into a window that is not
// layered; the picture is the window's full size.
void present_area(WindowId window, const Surface& picture, const PixelRect& area);
void invalidate_window(WindowId window);   // a WM_PAINT comes when the queue is idle
void update_window(WindowId window);       // sends the pending WM_PAINT now

// ---- the queue ------------------------------------------------------------
// From the UI thread the procedure is called directly; from another thread
// the call waits until the UI thread handled it. 0 for a closed window or a
// stopped system. Any thread.
intptr_t send_message(WindowId window, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
// False for a closed window or a stopped system. Any thread.
bool post_message(WindowId window, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
// Runs `task` on the UI thread, in order with posted messages, inside
// whichever loop runs next. Dropped (false) once the main loop has ended,
// that is once the outermost loop level took its quit. Any thread.
bool post_to_ui(std::function<void()> task);

// A loop level. Loops nest: the innermost one gets the messages, and a quit
// ends only the level it was posted to.
class MessageLoop {
public:
    MessageLoop();
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // Waits for the next message; false when this level's quit arrived.
    bool get_message(Msg& msg);
    void quit(int exit_code = 0);       // ends this level, also from inside a deeper one
    int exit_code() const { return exit_code_; }
    int level() const { return level_; }

private:
    int level_ = 0;
    int exit_code_ = 0;
    bool ended_ = false;
};

// Ends the innermost running loop level (PostQuitMessage); run_until levels
// are passed by. Posted while no loop runs, it ends the next one.
void post_quit(int exit_code = 0);
// get_message, translate, dispatch until this level's quit; returns its code.
int run_message_loop();
// A nested level that runs until `done()` holds (checked after every message)
// or its quit arrives; true when `done()` ended it.
bool run_until(const std::function<bool()>& done);
// Handles everything already pending (sends, posts, input, due timers,
// paints) without waiting; never takes a quit.
void pump_pending();
enum class PeekMode { Keep, Remove };
bool peek_message(Msg& msg, PeekMode mode);   // never returns a quit
intptr_t dispatch_message(const Msg& msg);
int loop_depth();

// ---- timers (WM_TIMER, wParam = id) -----------------------------------------
// Periodic. Setting an id again restarts its period. At most one tick per
// timer is pending; a late loop gets one tick, not a burst. Periods below
// 10 ms count as 10 ms. Killing drops a pending tick.
void set_timer(WindowId window, uint32_t id, uint32_t period_ms);
bool kill_timer(WindowId window, uint32_t id);
// A timer of no window: `on_tick(id)` runs on the UI thread. Returns its id.
uint32_t set_thread_timer(uint32_t period_ms, std::function<void(uint32_t id)> on_tick);
bool kill_thread_timer(uint32_t id);
int64_t window_clock_ms();   // the clock timers run on (virtual when headless)

// ---- input state ----------------------------------------------------------
void set_capture(WindowId window);    // mouse input goes there, also from outside it
void release_capture();
WindowId capture_window();
void set_focus(WindowId window);      // WM_KILLFOCUS to the old, WM_SETFOCUS to the new
WindowId focus_window();
void track_mouse_leave(WindowId window);   // one WM_MOUSELEAVE when the pointer leaves
bool key_is_down(uint32_t virtual_key);    // the state as of the message being handled
// While registered, the key (with exactly these modifiers) pressed in any of
// the program's windows comes as WM_HOTKEY(wParam = id, lParam = mods | vk << 16)
// to `window` instead of WM_KEYDOWN.
bool register_hot_key(WindowId window, int id, uint32_t modifiers, uint32_t virtual_key);
bool unregister_hot_key(WindowId window, int id);

// Blocking move and size loops: the window follows the pointer until the
// button is released (the button-up is consumed). WM_MOVE / WM_SIZE are sent
// as it changes; other messages keep being handled.
void run_move_loop(WindowId window);
void run_size_loop(WindowId window, int zone);

// ---- screen, pointer, cursors, clipboard, text input ----------------------
PixelRect screen_bounds();                // the primary display
PixelRect work_area(WindowId window);     // usable area of the window's display
ScreenPoint cursor_pos();                  // the global pointer
ScreenPoint screen_to_client(WindowId window, ScreenPoint p);

enum class SystemCursor { Arrow, Cross, Help, IBeam, No, SizeNS, SizeWE, SizeNWSE, SizeNESW, Wait, Hand, AppStarting };
CursorId system_cursor(SystemCursor kind);
CursorId create_cursor(const Surface& picture, int hot_x, int hot_y);  // 0 when refused
void destroy_cursor(CursorId cursor);
void set_cursor(CursorId cursor);                    // now, until the next move
CursorId current_cursor();
// The cursor of the window's class; shown whenever the pointer moves over a
// window of that class.
void set_class_cursor(WindowId window, CursorId cursor);
CursorId class_cursor(WindowId window);              // 0 for a closed window

void set_clipboard_text(std::u16string_view text);
std::optional<std::u16string> clipboard_text();

void start_text_input(WindowId window);
void stop_text_input();
void set_text_input_rect(WindowId window, const PixelRect& caret);  // window coordinates

// ---- file descriptors -----------------------------------------------------
// `on_readable` runs on the UI thread whenever `fd` has input; watching
// pauses until it returned.
bool watch_fd(int fd, std::function<void()> on_readable);
void unwatch_fd(int fd);

}  // namespace platform
