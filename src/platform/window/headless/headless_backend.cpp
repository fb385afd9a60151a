#include "platform/window/headless/headless_backend.h"

#include <algorithm>

#include "platform/graphics/blit.h"

namespace platform {

namespace {

bool contains(const PixelRect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(options), clock_ms_(options.start_ms) {}

std::unique_ptr<WindowBackend> make_headless_backend() { return std::make_unique<HeadlessBackend>(); }

HeadlessBackend* start_headless_window_system(HeadlessOptions options) {
    auto backend = std::make_unique<HeadlessBackend>(options);
    HeadlessBackend* raw = backend.get();
    return start_window_system(std::move(backend)) ? raw : nullptr;
}

// ---- clock and waiting --------------------------------------------------------------

void HeadlessBackend::wait(int64_t deadline_ms) {
    std::unique_lock lock(wake_mutex_);
    if (!woken_ && deadline_ms >= 0 && options_.jump_to_timers) {
        if (deadline_ms > clock_ms_.load()) clock_ms_ = deadline_ms;
        return;
    }
    wake_cv_.wait(lock, [this] { return woken_; });
    woken_ = false;
}

void HeadlessBackend::wake() {
    std::lock_guard lock(wake_mutex_);
    woken_ = true;
    wake_cv_.notify_all();
}

void HeadlessBackend::advance_clock(int64_t ms) { clock_ms_ += std::max<int64_t>(ms, 0); }

void HeadlessBackend::run_for(int64_t ms) {
    const int64_t end = clock_ms_.load() + std::max<int64_t>(ms, 0);
    for (;;) {
        pump_pending();
        auto due = next_timer_due_ms();
        if (!due || *due > end) break;
        if (*due > clock_ms_.load()) clock_ms_ = *due;
    }
    clock_ms_ = std::max(clock_ms_.load(), end);
    pump_pending();
}

// ---- injection ------------------------------------------------------------------------

WindowId HeadlessBackend::window_at(int x, int y) const {
    auto order = stacking();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const NativeWindow& w = windows_.at(*it);
        if (w.shown && !w.minimized && contains(w.rect, x, y)) return *it;
    }
    return 0;
}

InputEvent HeadlessBackend::pointer_event(InputKind kind) const {
    InputEvent e;
    e.kind = kind;
    e.screen_x = pointer_.x;
    e.screen_y = pointer_.y;
    e.modifiers = modifiers_;
    e.time_ms = clock_ms_.load();
    // A held button keeps the pointer on the pressed window (the implicit
    // grab); a grabbing pop-up gets what lands on none of the program's windows.
    WindowId target = pressed_window_ ? pressed_window_ : window_at(pointer_.x, pointer_.y);
    if (target == 0 && grab_ != 0) target = grab_;
    auto it = windows_.find(target);
    if (it != windows_.end()) {
        e.window = target;
        e.x = pointer_.x - it->second.rect.x;
        e.y = pointer_.y - it->second.rect.y;
    }
    return e;
}

void HeadlessBackend::move_pointer(int screen_x, int screen_y) {
    pointer_ = ScreenPoint{screen_x, screen_y};
    const WindowId under = window_at(screen_x, screen_y);
    if (under != under_pointer_ && under_pointer_ != 0 && pressed_window_ == 0) {
        InputEvent left = pointer_event(InputKind::PointerLeft);
        left.window = under_pointer_;
        pending_.push_back(left);
    }
    under_pointer_ = under;
    InputEvent e = pointer_event(InputKind::MouseMove);
    if (e.window != 0 || captured_) pending_.push_back(e);
}

void HeadlessBackend::press(MouseButton button) {
    InputEvent e = pointer_event(InputKind::ButtonDown);
    e.button = button;
    pending_.push_back(e);
    if (pressed_window_ == 0 && e.window != 0 && e.window != grab_) pressed_window_ = e.window;
    if (pressed_window_ == 0 && e.window == grab_ && window_at(pointer_.x, pointer_.y) == grab_) pressed_window_ = grab_;
}

void HeadlessBackend::release(MouseButton button) {
    InputEvent e = pointer_event(InputKind::ButtonUp);
    e.button = button;
    pending_.push_back(e);
    pressed_window_ = 0;
}

void HeadlessBackend::click(int screen_x, int screen_y, MouseButton button) {
    move_pointer(screen_x, screen_y);
    press(button);
    release(button);
}

void HeadlessBackend::wheel(int delta) {
    InputEvent e = pointer_event(InputKind::Wheel);
    e.wheel_delta = delta;
    pending_.push_back(e);
}

void HeadlessBackend::key_event(InputKind kind, uint32_t virtual_key, uint32_t modifiers) {
    modifiers_ = modifiers;
    InputEvent e;
    e.kind = kind;
    e.virtual_key = virtual_key;
    e.modifiers = modifiers;
    e.time_ms = clock_ms_.load();
    pending_.push_back(e);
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
    e.time_ms = clock_ms_.load();
    pending_.push_back(e);
}

void HeadlessBackend::request_close(WindowId window) {
    InputEvent e;
    e.kind = InputKind::CloseRequested;
    e.window = window;
    pending_.push_back(e);
}

void HeadlessBackend::desktop_focus(WindowId window, bool gained) {
    InputEvent e;
    e.kind = gained ? InputKind::FocusGained : InputKind::FocusLost;
    e.window = window;
    if (gained) desktop_focus_ = window;
    pending_.push_back(e);
}

void HeadlessBackend::poll(std::vector<InputEvent>& out) {
    for (auto& e : pending_) out.push_back(std::move(e));
    pending_.clear();
}

// ---- windows --------------------------------------------------------------------------

bool HeadlessBackend::create_window(WindowId id, const NativeWindowSpec& spec) {
    NativeWindow w;
    w.spec = spec;
    w.rect = spec.rect;
    w.topmost = spec.topmost;
    w.raised = ++raise_counter_;
    windows_[id] = std::move(w);
    return true;
}

void HeadlessBackend::destroy_window(WindowId id) {
    windows_.erase(id);
    if (under_pointer_ == id) under_pointer_ = 0;
    if (pressed_window_ == id) pressed_window_ = 0;
    if (grab_ == id) grab_ = 0;
    if (desktop_focus_ == id) desktop_focus_ = 0;
}

void HeadlessBackend::set_bounds(WindowId id, const PixelRect& rect) {
    auto it = windows_.find(id);
    if (it != windows_.end()) it->second.rect = rect;
}

void HeadlessBackend::set_shown(WindowId id, bool shown) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    it->second.shown = shown;
    if (shown) it->second.raised = ++raise_counter_;
}

void HeadlessBackend::set_minimized(WindowId id, bool minimized) {
    auto it = windows_.find(id);
    if (it != windows_.end()) it->second.minimized = minimized;
}

void HeadlessBackend::set_title(WindowId id, const std::string& utf8) {
    auto it = windows_.find(id);
    if (it != windows_.end()) it->second.spec.title_utf8 = utf8;
}

void HeadlessBackend::set_topmost(WindowId id, bool topmost) {
    auto it = windows_.find(id);
    if (it != windows_.end()) it->second.topmost = topmost;
}

void HeadlessBackend::raise(WindowId id) {
    auto it = windows_.find(id);
    if (it != windows_.end()) it->second.raised = ++raise_counter_;
    desktop_focus_ = id;
}

void HeadlessBackend::present(WindowId id, const Surface& picture, const PixelRect& area, uint8_t alpha,
                              bool layered) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    NativeWindow& w = it->second;
    if (w.picture.width() != w.rect.w || w.picture.height() != w.rect.h) w.picture = Surface(w.rect.w, w.rect.h);
    if (layered) {
        w.picture.clear();
        w.alpha = alpha;
    }
    copy_pixels(w.picture, area.x, area.y, area.w, area.h, picture, area.x, area.y);
    Capture capture{id, w.rect, alpha, layered, {}, clock_ms_.load()};
    if (options_.capture_pictures) capture.picture = w.picture;
    captures_.push_back(std::move(capture));
}

bool HeadlessBackend::make_cursor(CursorId, const Surface* picture, int hot_x, int hot_y, SystemCursor) {
    if (!picture) return true;
    return hot_x >= 0 && hot_y >= 0 && hot_x < picture->width() && hot_y < picture->height();
}

void HeadlessBackend::set_text_input(WindowId id, const PixelRect* caret) {
    if (id == 0)
        text_rect_.reset();
    else if (caret)
        text_rect_ = *caret;
}

// ---- read back --------------------------------------------------------------------------

const Surface* HeadlessBackend::window_picture(WindowId window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second.picture;
}

bool HeadlessBackend::shown_on_screen(WindowId window) const {
    auto it = windows_.find(window);
    return it != windows_.end() && it->second.shown && !it->second.minimized;
}

PixelRect HeadlessBackend::native_rect(WindowId window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? PixelRect{} : it->second.rect;
}

std::vector<WindowId> HeadlessBackend::stacking() const {
    std::vector<WindowId> order;
    for (auto& [id, w] : windows_) order.push_back(id);
    std::sort(order.begin(), order.end(), [this](WindowId a, WindowId b) {
        const NativeWindow& wa = windows_.at(a);
        const NativeWindow& wb = windows_.at(b);
        if (wa.topmost != wb.topmost) return !wa.topmost;
        return wa.raised < wb.raised;
    });
    return order;
}

Surface HeadlessBackend::compose_screen(uint32_t background_argb) const {
    Surface screen(options_.screen.w, options_.screen.h);
    screen.clear(premultiply(background_argb | 0xFF000000u));
    for (WindowId id : stacking()) {
        const NativeWindow& w = windows_.at(id);
        if (!w.shown || w.minimized || w.picture.empty()) continue;
        const PixelRect at{w.rect.x - options_.screen.x, w.rect.y - options_.screen.y, w.picture.width(),
                           w.picture.height()};
        if (w.spec.layered) {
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
