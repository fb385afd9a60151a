// Start and stop, the window registry and each window's state, presenting,
// cursors, clipboard and text input.
#include "platform/window/window_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/code_page.h"
#include "platform/window/window_system_state.h"

namespace platform {

std::unique_ptr<WindowBackend> make_headless_backend();  // headless/headless_backend.cpp
std::unique_ptr<WindowBackend> make_sdl2_backend();      // sdl2/sdl2_backend.cpp
void prepare_sdl2_backend();                             // sdl2/sdl2_backend.cpp
void unwatch_all_fds();                                  // fd_watch.cpp

namespace {

std::mutex g_mutex;                  // guards g_shared for other threads
std::shared_ptr<Shared> g_shared;
WindowSystemState* g_state = nullptr;  // UI thread
// Set on the UI thread while the system runs: asking needs no lock there.
thread_local bool g_on_ui_thread = false;

void sync_native_shown(WindowSystemState& s, WindowRecord& w) {
    const bool shown = w.visible && (!w.layered || w.presented);
    if (shown == w.native_shown) return;
    w.native_shown = shown;
    s.backend->set_shown(w.id, shown);
}

bool activates(int command) {
    return command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_MAXIMIZE || command == SW_RESTORE;
}

}  // namespace

WindowSystemState* window_state() { return g_state; }

std::shared_ptr<Shared> shared_queue() {
    std::lock_guard lock(g_mutex);
    return g_shared;
}

std::shared_ptr<WindowRecord> find_window(WindowId id) {
    if (!g_state || id == 0) return nullptr;
    auto it = g_state->windows.find(id);
    return it == g_state->windows.end() ? nullptr : it->second;
}

WindowRecord* window_record(WindowId id) {
    if (!g_state || id == 0) return nullptr;
    if (id == g_state->last_found) return g_state->last_found_record;
    auto it = g_state->windows.find(id);
    if (it == g_state->windows.end()) return nullptr;
    g_state->last_found = id;
    g_state->last_found_record = it->second.get();
    return it->second.get();
}

void ask_paint(WindowSystemState& s, WindowRecord& window) {
    window.paint_pending = true;
    s.paint_may_wait = true;
}

// ---- start and stop -------------------------------------------------------------

namespace {

// The calling thread becomes the UI thread of a started backend.
bool run_started_backend(std::unique_ptr<WindowBackend> backend) {
    if (window_system_running()) return false;
    auto state = std::make_unique<WindowSystemState>();
    state->backend = std::move(backend);
    state->shared = std::make_shared<Shared>();
    state->shared->ui_thread = std::this_thread::get_id();
    state->shared->backend = state->backend.get();
    {
        std::lock_guard lock(g_mutex);
        g_shared = state->shared;
    }
    g_state = state.release();
    g_on_ui_thread = true;
    g_state->backend->react_to_display_loss([] {
        if (g_state && g_on_ui_thread) lose_display(*g_state);
    });
    return true;
}

bool headless_by_default() {
    const char* name = std::getenv("PLAYER_WINDOW_BACKEND");
    return name && std::strcmp(name, "headless") == 0;
}

std::unique_ptr<WindowBackend> make_default_backend() {
    return headless_by_default() ? make_headless_backend() : make_sdl2_backend();
}

}  // namespace

bool start_window_system(std::unique_ptr<WindowBackend> backend) {
    if (!backend || window_system_running()) return false;
    return backend->start() && run_started_backend(std::move(backend));
}

bool start_default_window_system() { return start_window_system(make_default_backend()); }

// The backend is handed over only once its start has ended: until then it
// belongs to the starting thread alone.
WindowSystemStart::WindowSystemStart(std::unique_ptr<WindowBackend> backend) : backend_(std::move(backend)) {
    if (backend_) started_ = std::async(std::launch::async, [backend = backend_.get()] { return backend->start(); });
}

WindowSystemStart::WindowSystemStart(WindowSystemStart&&) noexcept = default;
WindowSystemStart::~WindowSystemStart() = default;

bool WindowSystemStart::finish() {
    if (!started_.valid()) return false;
    return started_.get() && run_started_backend(std::move(backend_));
}

WindowSystemStart begin_default_window_system() { return WindowSystemStart(make_default_backend()); }

void prepare_default_window_system() {
    if (!headless_by_default()) prepare_sdl2_backend();
}

void stop_window_system() {
    if (!g_state || !is_ui_thread()) return;
    unwatch_all_fds();
    WindowSystemState& s = *g_state;
    {
        std::lock_guard lock(s.shared->mutex);
        s.shared->stopping = true;
        s.shared->backend = nullptr;
        for (auto& request : s.shared->sent) request->result.set_value(0);
        s.shared->sent.clear();
        s.shared->posted.clear();
        s.shared->waiting = false;
    }
    for (WindowId id : std::vector<WindowId>(s.creation_order)) destroy_window(id);
    for (auto& [id, cursor] : s.cursors) s.backend->free_cursor(id);
    s.backend->stop();
    {
        std::lock_guard lock(g_mutex);
        g_shared.reset();
    }
    delete g_state;
    g_state = nullptr;
    g_on_ui_thread = false;
}

void set_display_lost_handler(std::function<void()> on_lost) {
    if (g_state) g_state->on_display_lost = std::move(on_lost);
}

bool display_lost() { return g_state && g_state->display_lost; }

void end_process_on_display_loss(int exit_code) {
    if (g_state) g_state->backend->end_process_on_display_loss(exit_code);
}

bool window_system_running() {
    std::lock_guard lock(g_mutex);
    return g_shared != nullptr;
}

bool is_ui_thread() { return g_on_ui_thread; }

// ---- classes and messages ---------------------------------------------------------

bool register_class(const WindowClass& window_class) {
    if (!g_state || window_class.name.empty() || g_state->classes.contains(window_class.name)) return false;
    g_state->classes.emplace(window_class.name, window_class);
    g_state->class_cursors[window_class.name] = window_class.cursor;
    return true;
}

const WindowClass* find_class(std::string_view name) {
    if (!g_state) return nullptr;
    auto it = g_state->classes.find(name);
    return it == g_state->classes.end() ? nullptr : &it->second;
}

uint32_t register_message(std::string_view name) {
    auto shared = shared_queue();
    if (!shared || name.empty()) return 0;
    std::lock_guard lock(shared->mutex);
    auto it = shared->registered_messages.find(name);
    if (it != shared->registered_messages.end()) return it->second;
    const auto id = static_cast<uint32_t>(WM_FIRST_REGISTERED + shared->registered_messages.size());
    shared->registered_messages.emplace(std::string(name), id);
    return id;
}

// ---- windows ----------------------------------------------------------------------

WindowId create_window(const WindowSpec& window_spec) {
    if (!g_state) return 0;
    WindowSystemState& s = *g_state;
    const WindowClass* window_class = find_class(window_spec.class_name);
    if (!window_class) return 0;
    auto w = std::make_shared<WindowRecord>();
    w->id = s.next_window++;
    w->class_name = window_spec.class_name;
    w->rect = window_spec.rect;
    w->title = window_spec.title;
    w->layered = window_spec.layered;
    w->popup = window_spec.popup;
    w->topmost = window_spec.topmost;
    w->double_clicks = window_class->double_clicks;
    NativeWindowSpec native{window_spec.rect, utf16_to_utf8(window_spec.title), window_spec.layered, window_spec.popup, window_spec.skip_taskbar,
                            window_spec.topmost, window_class->icon.empty() ? nullptr : &window_class->icon};
    if (!s.backend->create_window(w->id, native)) return 0;
    s.windows.emplace(w->id, w);
    s.creation_order.push_back(w->id);
    std::lock_guard lock(s.shared->mutex);
    s.shared->live.insert(w->id);
    return w->id;
}

void destroy_window(WindowId id) {
    // Another thread here is an exit() begun there running the destructors:
    // waiting for the UI thread could wait for good, and the process takes the window along.
    if (!is_ui_thread()) return;
    auto w = find_window(id);
    if (!w || w->destroying) return;
    w->destroying = true;
    send_message(id, WM_DESTROY);
    WindowSystemState& s = *g_state;
    {
        std::lock_guard lock(s.shared->mutex);
        s.shared->live.erase(id);
    }
    s.timers.kill_all_of(id);
    std::erase_if(s.hot_keys, [id](const HotKey& k) { return k.window == id; });
    std::erase_if(s.input_messages, [id](const Msg& m) { return m.window == id; });
    on_window_gone(s, id);
    s.backend->destroy_window(id);
    if (s.last_found == id) {
        s.last_found = 0;
        s.last_found_record = nullptr;
    }
    s.windows.erase(id);
    std::erase(s.creation_order, id);
}

bool is_window(WindowId id) {
    auto w = find_window(id);
    return w && !w->destroying;
}

void set_window_proc(WindowId id, WindowProc proc) {
    if (auto w = find_window(id)) w->proc = std::move(proc);
}

intptr_t default_window_proc(WindowId window, uint32_t message, uintptr_t wparam, intptr_t) {
    if (message == WM_CLOSE) destroy_window(window);
    if (message == WM_NCLBUTTONDOWN && wparam == HTCAPTION) run_move_loop(window);
    if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_MOVE) run_move_loop(window);
    if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_SIZE) run_size_loop(window, static_cast<int>(wparam & 0xF));
    return 0;
}

void set_user_data(WindowId id, void* data) {
    if (auto w = find_window(id)) w->user_data = data;
}

void* user_data(WindowId id) {
    const WindowRecord* w = window_record(id);
    return w ? w->user_data : nullptr;
}

PixelRect window_rect(WindowId id) {
    auto w = find_window(id);
    return w ? w->rect : PixelRect{};
}

void move_window(WindowId id, const PixelRect& rect) {
    auto w = find_window(id);
    if (!w) return;
    const PixelRect old = w->rect;
    w->rect = rect;
    g_state->backend->set_bounds(id, rect);
    if (old.x != rect.x || old.y != rect.y) send_message(id, WM_MOVE, 0, pack_point(rect.x, rect.y));
    if (old.w != rect.w || old.h != rect.h) send_message(id, WM_SIZE, 0, pack_point(rect.w, rect.h));
}

void set_minimum_size(WindowId id, int w, int h) {
    auto window = find_window(id);
    if (!window) return;
    window->min_w = std::max(w, 0);
    window->min_h = std::max(h, 0);
    g_state->backend->set_minimum_size(id, window->min_w, window->min_h);
}

void show_window(WindowId id, int command) {
    auto w = find_window(id);
    if (!w) return;
    const bool shown = command != SW_HIDE;
    if (shown != w->visible) {
        send_message(id, WM_SHOWWINDOW, shown ? 1 : 0, 0);
        w = find_window(id);
        if (!w) return;
    }
    WindowSystemState& s = *g_state;
    const bool was_visible = w->visible;
    w->visible = shown;
    const bool minimized = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED;
    if (shown && minimized != w->minimized) {
        w->minimized = minimized;
        s.backend->set_minimized(id, minimized);
    }
    if (shown && !was_visible && !w->layered) ask_paint(s, *w);
    if (shown && w->paint_pending) s.paint_may_wait = true;  // one asked for while it was hidden
    sync_native_shown(s, *w);
    if (w->popup && shown != was_visible) on_popup_shown(s, id, shown);
    if (shown && activates(command)) {
        set_focus(id);
        if (!w->popup) s.backend->raise(id);
    } else if (!shown && s.focus == id) {
        set_focus(0);
    }
}

bool is_visible(WindowId id) {
    auto w = find_window(id);
    return w && w->visible;
}

bool is_minimized(WindowId id) {
    auto w = find_window(id);
    return w && w->minimized;
}

void enable_window(WindowId id, bool enabled) {
    if (auto w = find_window(id)) w->enabled = enabled;
}

bool is_enabled(WindowId id) {
    auto w = find_window(id);
    return w && w->enabled;
}

void set_topmost(WindowId id, bool topmost) {
    auto w = find_window(id);
    if (!w) return;
    w->topmost = topmost;
    g_state->backend->set_topmost(id, topmost);
}

bool is_topmost(WindowId id) {
    auto w = find_window(id);
    return w && w->topmost;
}

bool is_layered(WindowId id) {
    auto w = find_window(id);
    return w && w->layered;
}

void set_layered(WindowId id, bool layered) {
    auto w = find_window(id);
    if (!w || w->layered == layered) return;
    w->layered = layered;
    w->presented = false;
    sync_native_shown(*g_state, *w);
}

void set_title(WindowId id, std::u16string_view title) {
    auto w = find_window(id);
    if (!w) return;
    w->title = title;
    g_state->backend->set_title(id, utf16_to_utf8(title));
}

std::u16string window_title(WindowId id) {
    auto w = find_window(id);
    return w ? w->title : std::u16string();
}

std::string window_class_name(WindowId id) {
    auto w = find_window(id);
    return w ? w->class_name : std::string();
}

uint64_t native_window_id(WindowId id) { return find_window(id) ? g_state->backend->native_id(id) : 0; }

void raise_window(WindowId id) {
    auto w = find_window(id);
    if (!w) return;
    g_state->backend->raise(id);
    set_focus(id);
}

// ---- presenting ---------------------------------------------------------------------

namespace {

// A running loop sends what its turn presented once it runs dry; outside
// every loop a present goes at once.
void flush_outside_loops(WindowSystemState& s) {
    if (s.loops.empty()) s.backend->flush();
}

}  // namespace

void present_layered(WindowId id, const Surface& picture, const PixelRect& rect, uint8_t alpha,
                     const std::vector<PixelRect>& changed) {
    WindowRecord* w = window_record(id);
    if (!w || !w->layered || rect.w <= 0 || rect.h <= 0) return;
    WindowSystemState& s = *g_state;
    if (rect.x != w->rect.x || rect.y != w->rect.y || rect.w != w->rect.w || rect.h != w->rect.h) {
        w->rect = rect;
        s.backend->set_bounds(id, rect);
    }
    const PixelRect whole{0, 0, rect.w, rect.h};
    const bool same_picture = w->presented && !w->whole_present_due && w->presented_picture == &picture &&
                              w->presented_w == rect.w && w->presented_h == rect.h && w->presented_alpha == alpha;
    std::vector<PixelRect>& areas = s.present_areas;
    areas.clear();
    if (same_picture)
        for (const PixelRect& area : changed)
            if (const PixelRect inside = intersect(area, whole); !inside.empty()) areas.push_back(inside);
    if (!same_picture || changed.empty()) areas.assign(1, whole);
    if (!areas.empty()) s.backend->present(id, picture, areas, alpha, true);
    flush_outside_loops(s);
    w->presented = true;
    w->whole_present_due = false;
    w->presented_picture = &picture;
    w->presented_w = rect.w;
    w->presented_h = rect.h;
    w->presented_alpha = alpha;
    sync_native_shown(s, *w);
}

void present_area(WindowId id, const Surface& picture, const PixelRect& area) {
    WindowRecord* w = window_record(id);
    if (!w || w->layered) return;
    const PixelRect clipped = intersect(area, PixelRect{0, 0, w->rect.w, w->rect.h});
    if (clipped.empty()) return;
    g_state->present_areas.assign(1, clipped);
    g_state->backend->present(id, picture, g_state->present_areas, 255, false);
    flush_outside_loops(*g_state);
}

void invalidate_window(WindowId id) {
    if (auto w = find_window(id)) ask_paint(*g_state, *w);
}

void update_window(WindowId id) {
    auto w = find_window(id);
    if (!w || !w->paint_pending || !w->visible) return;
    w->paint_pending = false;
    send_message(id, WM_PAINT);
}

// ---- screen, cursors, clipboard, text input ----------------------------------------

PixelRect screen_bounds() { return g_state ? g_state->backend->screen_bounds() : PixelRect{}; }

PixelRect work_area(WindowId id) {
    if (!g_state) return {};
    auto w = find_window(id);
    return g_state->backend->work_area(w ? w->rect : g_state->backend->screen_bounds());
}

ScreenPoint cursor_pos() { return g_state ? g_state->backend->pointer() : ScreenPoint{}; }

ScreenPoint screen_to_client(WindowId id, ScreenPoint p) {
    const PixelRect r = window_rect(id);
    return ScreenPoint{p.x - r.x, p.y - r.y};
}

CursorId system_cursor(SystemCursor kind) {
    if (!g_state) return 0;
    WindowSystemState& s = *g_state;
    auto it = s.system_cursors.find(static_cast<int>(kind));
    if (it != s.system_cursors.end()) return it->second;
    const CursorId id = s.next_cursor++;
    if (!s.backend->make_cursor(id, nullptr, 0, 0, kind)) return 0;
    s.cursors[id] = CursorRecord{true};
    s.system_cursors[static_cast<int>(kind)] = id;
    return id;
}

CursorId create_cursor(const Surface& picture, int hot_x, int hot_y) {
    if (!g_state || picture.empty()) return 0;
    WindowSystemState& s = *g_state;
    const CursorId id = s.next_cursor++;
    if (!s.backend->make_cursor(id, &picture, hot_x, hot_y, SystemCursor::Arrow)) return 0;
    s.cursors[id] = CursorRecord{false};
    return id;
}

void destroy_cursor(CursorId id) {
    if (!g_state) return;
    WindowSystemState& s = *g_state;
    auto it = s.cursors.find(id);
    if (it == s.cursors.end() || it->second.system) return;  // system cursors live as long as the system
    if (s.shown_cursor == id) set_cursor(system_cursor(SystemCursor::Arrow));
    for (auto& [name, cursor] : s.class_cursors)
        if (cursor == id) cursor = 0;
    s.backend->free_cursor(id);
    s.cursors.erase(it);
}

void set_cursor(CursorId id) {
    if (!g_state) return;
    WindowSystemState& s = *g_state;
    if (id == 0 || !s.cursors.contains(id)) id = system_cursor(SystemCursor::Arrow);
    if (id == s.shown_cursor) return;
    s.shown_cursor = id;
    s.backend->show_cursor(id);
}

CursorId current_cursor() { return g_state ? g_state->shown_cursor : 0; }

void set_class_cursor(WindowId id, CursorId cursor) {
    auto w = find_window(id);
    if (w) g_state->class_cursors[w->class_name] = cursor;
}

CursorId class_cursor(WindowId id) {
    auto w = find_window(id);
    if (!w) return 0;
    auto it = g_state->class_cursors.find(w->class_name);
    return it == g_state->class_cursors.end() ? 0 : it->second;
}

void set_clipboard_text(std::u16string_view text) {
    if (g_state) g_state->backend->set_clipboard(utf16_to_utf8(text));
}

std::optional<std::u16string> clipboard_text() {
    if (!g_state) return std::nullopt;
    auto text = g_state->backend->clipboard();
    if (!text) return std::nullopt;
    return utf8_to_utf16(*text);
}

void start_text_input(WindowId id) {
    if (!g_state || !find_window(id)) return;
    g_state->text_input_window = id;
    g_state->backend->set_text_input(id, nullptr);
}

void stop_text_input() {
    if (!g_state) return;
    g_state->text_input_window = 0;
    g_state->backend->set_text_input(0, nullptr);
}

void set_text_input_rect(WindowId id, const PixelRect& caret) {
    if (!g_state || !find_window(id)) return;
    g_state->text_input_window = id;
    g_state->backend->set_text_input(id, &caret);
}

}  // namespace platform
