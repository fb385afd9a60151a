// The window system's state: one struct, owned by the running system. The
// cross-thread part (posted messages, sends, live ids) sits behind one mutex
// in `Shared`, which a sender keeps alive while it waits; everything else
// belongs to the UI thread. Internal to the window system's sources.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/window/input_rules.h"
#include "platform/window/timer_table.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_system.h"

namespace platform {

struct SentRequest {
    Msg msg;
    std::promise<intptr_t> result;
};

struct Posted {
    Msg msg;
    std::function<void()> task;  // set: a closure for the UI thread
};

struct Shared {
    std::mutex mutex;
    // Whether `sent` or `posted` holds anything; written under the mutex,
    // read without it by the UI thread's every fetch, which mostly finds
    // nothing. A sender wakes the backend after setting it.
    std::atomic<bool> waiting{false};
    std::thread::id ui_thread;
    bool stopping = false;
    bool tasks_closed = false;   // the main loop has ended
    std::deque<Posted> posted;
    std::deque<std::shared_ptr<SentRequest>> sent;
    std::unordered_set<WindowId> live;
    std::map<std::string, uint32_t, std::less<>> registered_messages;
    WindowBackend* backend = nullptr;  // wake() only, under the mutex
};

struct WindowRecord {
    WindowId id = 0;
    std::string class_name;
    WindowProc proc;
    void* user_data = nullptr;
    PixelRect rect;
    int min_w = 0, min_h = 0;
    std::u16string title;
    bool visible = false;
    bool minimized = false;
    bool enabled = true;
    bool topmost = false;
    bool layered = false;
    bool popup = false;
    bool double_clicks = true;
    bool presented = false;      // a layered window has had a picture
    bool whole_present_due = false;  // exposed: its next present sends all of the picture
    // What a layered window showed last, so that the next present of the same
    // picture sends only what changed. The picture is compared, never read.
    const Surface* presented_picture = nullptr;
    int presented_w = 0, presented_h = 0;
    uint8_t presented_alpha = 255;
    bool native_shown = false;
    bool paint_pending = false;
    bool destroying = false;
};

struct LoopFrame {
    int level = 0;
    std::optional<int> quit;
    bool takes_quit = true;  // false for run_until levels: post_quit passes them by
};

enum class DragKind { None, Move, Size };

struct Drag {
    DragKind kind = DragKind::None;
    WindowId window = 0;
    int zone = 0;
    PixelRect start_rect;
    ScreenPoint start_pointer;
    bool done = false;
};

struct HotKey {
    WindowId window = 0;
    int id = 0;
    uint32_t modifiers = 0;
    uint32_t virtual_key = 0;
};

struct FdWatch;  // fd_watch.cpp

struct CursorRecord {
    bool system = false;
};

struct WindowSystemState {
    std::unique_ptr<WindowBackend> backend;
    std::shared_ptr<Shared> shared;

    std::unordered_map<WindowId, std::shared_ptr<WindowRecord>> windows;
    // The record window_record() found last: a window that composes asks for
    // its own again and again. Ids are never given twice, so it holds until
    // its window goes.
    WindowId last_found = 0;
    WindowRecord* last_found_record = nullptr;
    std::vector<WindowId> creation_order;
    // Whether a visible window may be waiting for its paint: set when a paint
    // is asked for or a window waiting for one shows, cleared by a look that
    // finds none, so that the queue does not look at every window each time.
    bool paint_may_wait = false;
    std::map<std::string, WindowClass, std::less<>> classes;
    std::map<std::string, CursorId, std::less<>> class_cursors;
    WindowId next_window = 1;

    TimerTable timers;
    uint32_t next_thread_timer = 1;

    std::vector<LoopFrame> loops;
    std::optional<int> orphan_quit;   // posted while no loop ran
    int next_level = 1;

    std::deque<InputEvent> raw_input;
    std::deque<Msg> input_messages;

    WindowId focus = 0;
    WindowId capture = 0;
    WindowId hover = 0;
    WindowId leave_tracked = 0;
    std::vector<WindowId> popups;      // shown pop-ups, most recent last
    WindowId focus_before_popup = 0;
    PressMemory last_press;
    ScreenPoint press_point;           // where the last button went down (drags start there)
    uint32_t buttons_down = 0;         // MK_LBUTTON | MK_RBUTTON
    uint32_t modifiers = 0;
    std::unordered_set<uint32_t> keys_down;
    std::vector<HotKey> hot_keys;
    Drag drag;

    std::unordered_map<CursorId, CursorRecord> cursors;
    std::unordered_map<int, CursorId> system_cursors;
    CursorId next_cursor = 1;
    CursorId shown_cursor = 0;

    WindowId text_input_window = 0;
    bool display_lost = false;
    std::function<void()> on_display_lost;
    std::map<int, std::shared_ptr<FdWatch>> fd_watches;
    // What a present hands the backend, kept so that presenting allocates nothing.
    std::vector<PixelRect> present_areas;
};

// The running system's state; null when stopped. UI thread.
WindowSystemState* window_state();
std::shared_ptr<WindowRecord> find_window(WindowId id);
// The same without a share of the record, for code that calls out to no
// handler while it holds the pointer (a handler may destroy the window).
WindowRecord* window_record(WindowId id);
// Asks for a paint of `window`: the queue hands out WM_PAINT while it is visible.
void ask_paint(WindowSystemState& s, WindowRecord& window);

// input_translation.cpp: raw input to window messages, one event at a time.
void translate_input(WindowSystemState& s, const InputEvent& event);
// The connection to the display broke: marked, and the handler told, once.
void lose_display(WindowSystemState& s);
void on_window_gone(WindowSystemState& s, WindowId id);
void on_popup_shown(WindowSystemState& s, WindowId id, bool shown);

}  // namespace platform
