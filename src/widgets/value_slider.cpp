#include "widgets/value_slider.h"

#include "framework/skin_window.h"
#include "widgets/widget_drawing.h"

ValueSlider::~ValueSlider() { release(); }

bool ValueSlider::create(Handle parent, const Rect& rect, const ValueSliderOptions& o) {
    if (!attach(parent, rect, WideText{}, true, o.visible, o.disabled)) return false;
    const int32_t end1 = trunc_int(o.end1), end2 = trunc_int(o.end2), start = trunc_int(o.start);
    maximum_ = max3_int(end1, end2, start);
    minimum_ = min3_int(end1, end2, start);
    value_ = start;
    step_a_ = o.step_a;
    step_b_ = o.step_b;
    live_notify_ = o.live_notify ? 1 : 0;
    accent_colour_ = o.accent_colour;
    track_colour_ = o.track_colour;
    thumb_idle_ = true;
    dragging_ = hovered_ = false;
    on_moved();
    repaint();
    return true;
}

void ValueSlider::set_accent_colour(ARGB colour) { accent_colour_ = colour; }

int32_t ValueSlider::set_value(std::optional<int32_t> value) {
    if (value) {
        value_ = *value;
        update_thumb();
        invalidate();
    }
    return value_;
}

int32_t ValueSlider::set_maximum(std::optional<int32_t> value) {
    if (value) {
        maximum_ = *value;
        update_thumb();
    }
    return maximum_;
}

int32_t ValueSlider::minimum(std::optional<int32_t> value) {
    if (value) {
        minimum_ = *value;
        update_thumb();
    }
    return minimum_;
}

int32_t ValueSlider::live_notify(std::optional<int32_t> value) {
    if (value) {
        live_notify_ = *value;
        invalidate();
    }
    return live_notify_;
}

void ValueSlider::notify_value() { fire_event(NotifyCode::ValueChanged, value_); }

void ValueSlider::update_thumb() { thumb_.y = slider_thumb_y(range(), value_); }

void ValueSlider::on_moved() {
    thumb_ = RectF{0, 0, 20, 20};
    travel_ = height() - 22;
    update_thumb();
}

void ValueSlider::on_resized() { on_moved(); }

void ValueSlider::on_left_down(const MouseEvent& event) {
    press_point_ = event.position;
    grab_offset_ = trunc_int(static_cast<float>(event.position.y) - thumb_.y);
    if (point_in_rect_f(thumb_, event.position)) {
        dragging_ = true;
        invalidate();
    }
    on_mouse_move(event);
}

void ValueSlider::on_mouse_move(const MouseEvent& event) {
    if (!point_in_rect_f(thumb_, event.position)) return;
    hovered_ = true;
    set_cursor_kind(host(), CursorKind::Hand);
    thumb_idle_ = !dragging_;
    invalidate();
    if (!dragging_) return;
    const float top = static_cast<float>(event.position.y - grab_offset_);
    const bool beyond = top - static_cast<float>(travel_) > 1e-7f || top < -1e-7f;
    if (!beyond && event.position.y == press_point_.y) return;
    const std::optional<int32_t> reached = slider_value_at(range(), top);
    if (!reached) return;
    // At an end, only an actual change counts; between the ends every move reports.
    if (beyond && *reached == value_) return;
    value_ = *reached;
    if (live_notify_) notify_value();
    update_thumb();
    invalidate();
}

void ValueSlider::on_left_up(const MouseEvent&) {
    thumb_idle_ = true;
    dragging_ = false;
    if (!live_notify_) notify_value();
}

void ValueSlider::on_mouse_leave() {
    hovered_ = false;
    thumb_idle_ = true;
    dragging_ = false;
    invalidate();
}

void ValueSlider::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const int32_t h = height();
    const int32_t y = trunc_int(thumb_.y);
    fill_round_rect(&g, track_colour_, 5, 0, 10, h, 5);
    const int32_t fill_h = trunc_int(static_cast<float>(h) - thumb_.y);
    fill_gradient_round_rect(&g, Rect{5, y, 10, fill_h}, accent_colour_, 0x50FFFFFF,
                             platform::LinearGradientMode::Vertical, 5, y, 10, fill_h, 5);
    const int32_t x = trunc_int(thumb_.x);
    if (thumb_idle_) {
        fill_round_rect(&g, hovered_ ? accent_colour_ : 0xFFFFFFFF, x, y, 20, 20, 10);
        fill_round_rect(&g, accent_colour_, 5, trunc_int(thumb_.y + 5), 10, 10, 5);
    } else {
        fill_round_rect(&g, 0xFF80A080, x, y, 20, 20, 10);
    }
    draw_round_rect_outline(&g, 0xC8FFFFFF, x, y, 20, 20, 10, 2);
}

void ValueSlider::on_destroy() {
    maximum_ = minimum_ = value_ = travel_ = grab_offset_ = live_notify_ = 0;
    step_a_ = step_b_ = 0;
    dragging_ = hovered_ = false;
}
