#include "platform/window/headless/headless_backend.h"

#include <algorithm>

#include "platform/graphics/blit.h"

namespace platform {

namespace {

void clear_area(Surface& picture, const PixelRect& area) {
    const PixelRect inside = intersect(area, picture.bounds());
    for (int y = inside.y; y < inside.y + inside.h; ++y) std::fill_n(picture.row(y) + inside.x, inside.w, 0u);
}

bool contains(const PixelRect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options) {
    state_.options = options;
    state_.clock_ms = options.start_ms;
}

std::unique_ptr<WindowBackend> make_headless_backend() { return std::make_unique<HeadlessBackend>(); }

HeadlessBackend* start_headless_window_system(HeadlessOptions options) {
    auto backend = std::make_unique<HeadlessBackend>(options);
    HeadlessBackend* raw = backend.get();
    return start_window_system(std::move(backend)) ? raw : nullptr;
}

// ---- clock and waiting --------------------------------------------------------------

void HeadlessBackend::wait(int64_t deadline_ms) {
    std::unique_lock lock(state_.wake_mutex);
    if (!state_.woken && deadline_ms >= 0 && state_.options.jump_to_timers) {
        if (deadline_ms > state_.clock_ms.load()) state_.clock_ms = deadline_ms;
        return;
    }
    state_.wake_cv.wait(lock, [this] { return state_.woken; });
    state_.woken = false;
}

void HeadlessBackend::wake() {
    std::lock_guard lock(state_.wake_mutex);
    state_.woken = true;
    state_.wake_cv.notify_all();
}

void HeadlessBackend::advance_clock(int64_t ms) { state_.clock_ms += std::max<int64_t>(ms, 0); }

void HeadlessBackend::run_for(int64_t ms) {
    const int64_t end = state_.clock_ms.load() + std::max<int64_t>(ms, 0);
    for (;;) {
        pump_pending();
        auto due = next_timer_due_ms();
        if (!due || *due > end) break;
        if (*due > state_.clock_ms.load()) state_.clock_ms = *due;
    }
    state_.clock_ms = std::max(state_.clock_ms.load(), end);
    pump_pending();
}

// ---- injection ------------------------------------------------------------------------

WindowId HeadlessBackend::window_at(int x, int y) const {
    auto order = stacking();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const NativeWindow& w = state_.windows.at(*it);
        if (w.shown && !w.minimized && contains(w.rect, x, y)) return *it;
    }
    return 0;
}

InputEvent HeadlessBackend::pointer_event(InputKind kind) const {
    InputEvent e;
    e.kind = kind;
    e.screen_x = state_.pointer.x;
    e.screen_y = state_.pointer.y;
    e.modifiers = state_.modifiers;
    e.time_ms = state_.clock_ms.load();
    // A held button keeps the pointer on the pressed window (the implicit
    // grab); a grabbing pop-up gets what lands on none of the program's windows.
    WindowId target = state_.pressed_window ? state_.pressed_window : window_at(state_.pointer.x, state_.pointer.y);
    if (target == 0 && state_.grab != 0) target = state_.grab;
    auto it = state_.windows.find(target);
    if (it != state_.windows.end()) {
        e.window = target;
        e.x = state_.pointer.x - it->second.rect.x;
        e.y = state_.pointer.y - it->second.rect.y;
    }
    return e;
}

void HeadlessBackend::move_pointer(int screen_x, int screen_y) {
    state_.pointer = ScreenPoint{screen_x, screen_y};
    const WindowId under = window_at(screen_x, screen_y);
    if (under != state_.under_pointer && state_.under_pointer != 0 && state_.pressed_window == 0) {
        InputEvent left = pointer_event(InputKind::PointerLeft);
        left.window = state_.under_pointer;
        state_.pending.push_back(left);
    }
    state_.under_pointer = under;
    InputEvent e = pointer_event(InputKind::MouseMove);
    if (e.window != 0 || state_.captured) state_.pending.push_back(e);
}

void HeadlessBackend::press(MouseButton button) {
    InputEvent e = pointer_event(InputKind::ButtonDown);
    e.button = button;
    state_.pending.push_back(e);
    if (state_.pressed_window == 0 && e.window != 0 && e.window != state_.grab) state_.pressed_window = e.window;
    if (state_.pressed_window == 0 && e.window == state_.grab && window_at(state_.pointer.x, state_.pointer.y) == state_.grab) state_.pressed_window = state_.grab;
}

void HeadlessBackend::release(MouseButton button) {
    InputEvent e = pointer_event(InputKind::ButtonUp);
    e.button = button;
    state_.pending.push_back(e);
    state_.pressed_window = 0;
}

void HeadlessBackend::click(int screen_x, int screen_y, MouseButton button) {
    move_pointer(screen_x, screen_y);
    press(button);
    release(button);
}

void HeadlessBackend::wheel(int delta) {
    InputEvent e = pointer_event(InputKind::Wheel);
    e.wheel_delta = delta;
    state_.pending.push_back(e);
}

void HeadlessBackend::key_event(InputKind kind, uint32_t virtual_key, uint32_t modifiers) {
    state_.modifiers = modifiers;
    InputEvent e;
    e.kind = kind;
    e.virtual_key = virtual_key;
    e.modifiers = modifiers;
    e.time_ms = state_.clock_ms.load();
    state_.pending.push_back(e);
}

void HeadlessBackend::key_down(uint32_t virtual_key, uint32_t modifiers) {
    key_event(InputKind::KeyDown, virtual_key, modifiers);
}

void HeadlessBackend::key_up(uint32_t virtual_key, uint32_t modifiers) {
    key_event(InputKind::KeyUp, virtual_key, modifiers);
}

void HeadlessBackend::key_press(uint32_t virtual_key, uint32_t modifiers) {
    key_down(virtual_key, modifiers);
    key_up(virtual_key, modifiers);
}

void HeadlessBackend::type_text(std::string_view utf8) {
    InputEvent e;
    e.kind = InputKind::Text;
    e.text = std::string(utf8);
    e.time_ms = state_.clock_ms.load();
    state_.pending.push_back(e);
}

void HeadlessBackend::request_close(WindowId window) {
    InputEvent e;
    e.kind = InputKind::CloseRequested;
    e.window = window;
    state_.pending.push_back(e);
}

void HeadlessBackend::lose_display() {
    InputEvent e;
    e.kind = InputKind::DisplayLost;
    state_.pending.push_back(e);
}

void HeadlessBackend::desktop_focus(WindowId window, bool gained) {
    InputEvent e;
    e.kind = gained ? InputKind::FocusGained : InputKind::FocusLost;
    e.window = window;
    if (gained) state_.desktop_focus = window;
    state_.pending.push_back(e);
}

void HeadlessBackend::poll(std::vector<InputEvent>& out) {
    for (auto& e : state_.pending) out.push_back(std::move(e));
    state_.pending.clear();
}

// ---- windows --------------------------------------------------------------------------

bool HeadlessBackend::create_window(WindowId id, const NativeWindowSpec& window_spec) {
    NativeWindow w;
    w.window_spec = window_spec;
    w.rect = window_spec.rect;
    w.topmost = window_spec.topmost;
    w.raised = ++state_.raise_counter;
    state_.windows[id] = std::move(w);
    return true;
}

void HeadlessBackend::destroy_window(WindowId id) {
    state_.windows.erase(id);
    if (state_.under_pointer == id) state_.under_pointer = 0;
    if (state_.pressed_window == id) state_.pressed_window = 0;
    if (state_.grab == id) state_.grab = 0;
    if (state_.desktop_focus == id) state_.desktop_focus = 0;
}

void HeadlessBackend::set_bounds(WindowId id, const PixelRect& rect) {
    auto it = state_.windows.find(id);
    if (it != state_.windows.end()) it->second.rect = rect;
}

void HeadlessBackend::set_shown(WindowId id, bool shown) {
    auto it = state_.windows.find(id);
    if (it == state_.windows.end()) return;
    it->second.shown = shown;
    if (shown) it->second.raised = ++state_.raise_counter;
}

void HeadlessBackend::set_minimized(WindowId id, bool minimized) {
    auto it = state_.windows.find(id);
    if (it != state_.windows.end()) it->second.minimized = minimized;
}

void HeadlessBackend::set_title(WindowId id, const std::string& utf8) {
    auto it = state_.windows.find(id);
    if (it != state_.windows.end()) it->second.window_spec.title_utf8 = utf8;
}

void HeadlessBackend::set_topmost(WindowId id, bool topmost) {
    auto it = state_.windows.find(id);
    if (it != state_.windows.end()) it->second.topmost = topmost;
}

void HeadlessBackend::raise(WindowId id) {
    auto it = state_.windows.find(id);
    if (it != state_.windows.end()) it->second.raised = ++state_.raise_counter;
    state_.desktop_focus = id;
}

void HeadlessBackend::present(WindowId id, const Surface& picture, const std::vector<PixelRect>& areas,
                              uint8_t alpha, bool layered) {
    auto it = state_.windows.find(id);
    if (it == state_.windows.end()) return;
    NativeWindow& w = it->second;
    if (w.picture.width() != w.rect.w || w.picture.height() != w.rect.h) w.picture = Surface(w.rect.w, w.rect.h);
    w.layered = layered;
    if (layered) w.alpha = alpha;
    for (const PixelRect& area : areas) {
        // What the picture does not cover shows nothing.
        if (layered) clear_area(w.picture, area);
        copy_pixels(w.picture, area.x, area.y, area.w, area.h, picture, area.x, area.y);
    }
    Capture capture{id, w.rect, alpha, layered, {}, state_.clock_ms.load(), areas};
    if (state_.options.capture_pictures) capture.picture = w.picture;
    state_.captures.push_back(std::move(capture));
}

bool HeadlessBackend::make_cursor(CursorId, const Surface* picture, int hot_x, int hot_y, SystemCursor) {
    if (!picture) return true;
    return hot_x >= 0 && hot_y >= 0 && hot_x < picture->width() && hot_y < picture->height();
}

void HeadlessBackend::set_text_input(WindowId id, const PixelRect* caret) {
    if (id == 0)
        state_.text_rect.reset();
    else if (caret)
        state_.text_rect = *caret;
}

// ---- read back --------------------------------------------------------------------------

const Surface* HeadlessBackend::window_picture(WindowId window) const {
    auto it = state_.windows.find(window);
    return it == state_.windows.end() ? nullptr : &it->second.picture;
}

bool HeadlessBackend::shown_on_screen(WindowId window) const {
    auto it = state_.windows.find(window);
    return it != state_.windows.end() && it->second.shown && !it->second.minimized;
}

PixelRect HeadlessBackend::native_rect(WindowId window) const {
    auto it = state_.windows.find(window);
    return it == state_.windows.end() ? PixelRect{} : it->second.rect;
}

std::vector<WindowId> HeadlessBackend::stacking() const {
    std::vector<WindowId> order;
    for (auto& [id, w] : state_.windows) order.push_back(id);
    std::sort(order.begin(), order.end(), [this](WindowId a, WindowId b) {
        const NativeWindow& wa = state_.windows.at(a);
        const NativeWindow& wb = state_.windows.at(b);
        if (wa.topmost != wb.topmost) return !wa.topmost;
        return wa.raised < wb.raised;
    });
    return order;
}

Surface HeadlessBackend::compose_screen(uint32_t background_argb) const {
    Surface screen(state_.options.screen.w, state_.options.screen.h);
    screen.clear(premultiply(background_argb | 0xFF000000u));
    for (WindowId id : stacking()) {
        const NativeWindow& w = state_.windows.at(id);
        if (!w.shown || w.minimized || w.picture.empty()) continue;
        const PixelRect at{w.rect.x - state_.options.screen.x, w.rect.y - state_.options.screen.y, w.picture.width(),
                           w.picture.height()};
        if (w.layered) {
            alpha_blend(screen, at, w.picture, w.picture.bounds(), w.alpha, BlendAlpha::PerPixel);
        } else {
            // A window that is not layered shows its picture opaque.
            Surface opaque = w.picture;
            for (int y = 0; y < opaque.height(); ++y)
                for (int x = 0; x < opaque.width(); ++x) opaque.row(y)[x] |= 0xFF000000u;
            copy_pixels(screen, at.x, at.y, at.w, at.h, opaque, 0, 0);
        }
    }
    return screen;
}

}  // namespace platform
