#include "framework/window_transition.h"

#include <algorithm>

#include "platform/graphics/blit.h"

bool WindowTransition::prepare(platform::WindowId window, const platform::Surface& source, uint8_t target_opacity,
                               SnapshotTime when) {
    discard();
    window_ = window;
    read_window_rect();
    if (when == SnapshotTime::Now) {
        take_snapshot(source);
    } else {
        deferred_source_ = &source;
    }
    target_opacity_ = target_opacity;
    return true;
}

void WindowTransition::take_snapshot(const platform::Surface& source) {
    snapshot_ = platform::Surface(window_rect_.w, window_rect_.h);
    platform::copy_pixels(snapshot_, 0, 0, window_rect_.w, window_rect_.h, source, 0, 0);
}

void WindowTransition::discard() {
    window_rect_ = Rect{};
    window_ = 0;
    snapshot_ = platform::Surface();
    deferred_source_ = nullptr;
    zoom_canvas_ = platform::Surface();
}

void WindowTransition::read_window_rect() {
    const platform::PixelRect r = platform::window_rect(window_);
    window_rect_ = make_rect(r.x, r.y, r.w, r.h);
}

// A window closed while its animation runs ends the animation at once.
bool WindowTransition::window_gone(int32_t& counter, int32_t* phase) {
    if (window_ != 0 && platform::is_window(window_)) return false;
    deferred_source_ = nullptr;
    counter = 0;
    if (phase) *phase = 0;
    zoom_canvas_ = platform::Surface();
    return true;
}

void WindowTransition::present(const platform::Surface& picture, int32_t x, int32_t y, int32_t w, int32_t h,
                               double alpha) {
    const auto a = static_cast<uint8_t>(std::clamp(static_cast<int>(alpha), 0, 255));
    platform::present_layered(window_, picture, platform::PixelRect{x, y, w, h}, a);
    // Once shown, the window's own picture may change: the steps after this
    // one show it as it was.
    take_deferred_snapshot();
}

void WindowTransition::take_deferred_snapshot() {
    if (!deferred_source_) return;
    take_snapshot(*deferred_source_);
    deferred_source_ = nullptr;
}

bool WindowTransition::fade(int32_t& counter, bool in, std::optional<Side> side) {
    if (window_gone(counter, nullptr)) return true;
    if (in) {
        if (counter <= 0) read_window_rect();
        counter = std::min(counter + 10, 255);
    } else {
        if (counter <= 0) {
            counter = 255;
            read_window_rect();
        }
        counter = std::max(counter - 10, 0);
    }
    const double alpha = target_opacity_ * static_cast<double>(counter) / 255.0;
    const double d = (255 - counter) * 40.0 / 255.0;
    double x = window_rect_.x, y = window_rect_.y;
    if (side) {
        switch (*side) {
            case Side::Left: x -= d; break;
            case Side::Right: x += d; break;
            case Side::Top: y -= d; break;
            case Side::Bottom: y += d; break;
        }
    }
    present(picture(), static_cast<int32_t>(x), static_cast<int32_t>(y), window_rect_.w, window_rect_.h, alpha);
    if (in && counter == 255) {
        counter = 0;
        return true;
    }
    if (!in && counter == 0) {
        // Back where the hide began, so the next show does not start 40 pixels off.
        if (side) present(picture(), window_rect_.x, window_rect_.y, window_rect_.w, window_rect_.h, 0);
        return true;
    }
    return false;
}

bool WindowTransition::zoom(int32_t& counter, int32_t& phase, bool show) {
    if (window_gone(counter, &phase)) return true;
    take_deferred_snapshot();  // the zoom draws from the copy
    if (counter <= 0 || phase <= 0) {
        phase = 1;
        counter = 0;
        read_window_rect();
        zoom_canvas_ = platform::Surface(window_rect_.w + 20, window_rect_.h + 20);
    }
    counter += phase == 1 ? 1 : (show ? -2 : -1);
    counter = std::clamp(counter, 0, 10);
    const int32_t c = counter;
    zoom_canvas_.clear();
    platform::alpha_blend(zoom_canvas_, platform::PixelRect{0, 0, window_rect_.w + 2 * c, window_rect_.h + 2 * c},
                          snapshot_, snapshot_.bounds(), 255, platform::BlendAlpha::PerPixel);
    const double f = phase == 1 ? c / 2.0 : (20 - c) / 2.0;
    // Hiding fades from the target opacity to nothing, whatever the target.
    const double alpha = show ? target_opacity_ * f / 10.0 : target_opacity_ * (10.0 - f) / 10.0;
    present(zoom_canvas_, window_rect_.x - c, window_rect_.y - c, window_rect_.w + 2 * c, window_rect_.h + 2 * c,
            alpha);
    if (phase == 1 && c == 10) phase = 2;
    if (phase == 2 && c == 0) {
        zoom_canvas_ = platform::Surface();
        counter = 0;
        return true;
    }
    return false;
}

bool WindowTransition::step_fade_in(int32_t& counter) { return fade(counter, true, std::nullopt); }
bool WindowTransition::step_fade_out(int32_t& counter) { return fade(counter, false, std::nullopt); }
bool WindowTransition::step_slide_in_from_left(int32_t& counter) { return fade(counter, true, Side::Left); }
bool WindowTransition::step_slide_out_to_left(int32_t& counter) { return fade(counter, false, Side::Left); }
bool WindowTransition::step_slide_in_from_right(int32_t& counter) { return fade(counter, true, Side::Right); }
bool WindowTransition::step_slide_out_to_right(int32_t& counter) { return fade(counter, false, Side::Right); }
bool WindowTransition::step_slide_in_from_top(int32_t& counter) { return fade(counter, true, Side::Top); }
bool WindowTransition::step_slide_out_to_top(int32_t& counter) { return fade(counter, false, Side::Top); }
bool WindowTransition::step_slide_in_from_bottom(int32_t& counter) { return fade(counter, true, Side::Bottom); }
bool WindowTransition::step_slide_out_to_bottom(int32_t& counter) { return fade(counter, false, Side::Bottom); }

bool WindowTransition::step_zoom_show(int32_t& counter, int32_t& phase) { return zoom(counter, phase, true); }
bool WindowTransition::step_zoom_hide(int32_t& counter, int32_t& phase) { return zoom(counter, phase, false); }

bool WindowTransition::step(TransitionKind kind, bool showing, int32_t& counter, int32_t& phase) {
    switch (kind) {
        case TransitionKind::Fade: return showing ? step_fade_in(counter) : step_fade_out(counter);
        case TransitionKind::SlideFromLeft:
            return showing ? step_slide_in_from_left(counter) : step_slide_out_to_left(counter);
        case TransitionKind::SlideFromRight:
            return showing ? step_slide_in_from_right(counter) : step_slide_out_to_right(counter);
        case TransitionKind::SlideFromTop:
            return showing ? step_slide_in_from_top(counter) : step_slide_out_to_top(counter);
        case TransitionKind::SlideFromBottom:
            return showing ? step_slide_in_from_bottom(counter) : step_slide_out_to_bottom(counter);
        case TransitionKind::Zoom: return showing ? step_zoom_show(counter, phase) : step_zoom_hide(counter, phase);
        case TransitionKind::None: break;
    }
    return true;
}
