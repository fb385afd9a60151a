#include "playback/seek_bar.h"

#include "framework/skin_window.h"
#include "framework/window_props.h"
#include "platform/graphics/blit.h"
#include "widgets/value_slider_geometry.h"
#include "widgets/widget_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool is_dial(SeekBarStyle style) {
    return style == SeekBarStyle::DialDisc || style == SeekBarStyle::DialRing || style == SeekBarStyle::DialPlain;
}
// The dials that answer presses and show the hand cursor.
bool dial_takes_input(SeekBarStyle style) { return style == SeekBarStyle::DialDisc || style == SeekBarStyle::DialRing; }

// How the three dials differ: the grey disc (filled) or wide ring (pen > 0),
// two thin rings and the progress arc, each by its inset from the edges.
struct DialLook {
    float grey_inset;
    float grey_pen;  // 0: a filled disc
    float ring_insets[2];
    float arc_inset;
    float arc_pen;
    float arc_start_deg;
};
DialLook dial_look(SeekBarStyle style) {
    switch (style) {
        case SeekBarStyle::DialRing:
            return {6, 8, {2, 10}, 6, 8, 90};
        case SeekBarStyle::DialPlain:
            return {1, 0, {1, 1}, 1, 2, 180};
        default:
            return {2, 0, {2, 2}, 5, 4, -90};
    }
}
platform::RectF inset_rect(int32_t w, int32_t h, float inset) {
    return {inset, inset, static_cast<float>(w) - 2 * inset, static_cast<float>(h) - 2 * inset};
}

// The box about every pixel that is not see-through in the frames the
// animation draws (1 to `frames`, each `frame_w` - 1 wide from its start,
// frame_w + 1 apart), in a frame's own coordinates; empty when there is none.
// A ring in the middle of its frame is then painted without the frame's
// empty corners.
RectF visible_part_of_frames(const Image& strip, float frame_w, int32_t frames) {
    float left = frame_w, right = 0;
    int32_t top = strip.height(), bottom = 0;
    for (int32_t frame = 1; frame <= std::max(frames, 1); ++frame) {
        const float start = static_cast<float>(frame - 1) * (frame_w + 1), end = start + frame_w - 1;
        const int32_t first = std::max(static_cast<int32_t>(std::floor(start)), 0);
        const int32_t last = std::min(static_cast<int32_t>(std::ceil(end)), strip.width());
        for (int32_t y = 0; y < strip.height(); ++y)
            for (int32_t x = first; x < last; ++x) {
                if ((strip.pixel(x, y) >> 24) == 0) continue;
                left = std::min(left, static_cast<float>(x) - start);
                right = std::max(right, static_cast<float>(x + 1) - start);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    }
    if (right <= left || bottom <= top) return {};
    left = std::max(left, 0.0f);
    right = std::min(right, frame_w - 1);
    return {left, static_cast<float>(top), right - left, static_cast<float>(bottom - top)};
}
}  // namespace

SeekBar::~SeekBar() { release(); }

bool SeekBar::create(Handle parent, const Rect& rect, const SeekBarOptions& o) {
    if (!attach(parent, rect, WideText{}, true, o.visible, o.disabled)) return false;
    show_number_ = o.show_number ? 1 : 0;
    track_colour_ = o.track_colour;
    played_colour_ = o.played_colour;
    strip_frames_ = o.strip_frames;
    animation_frames_ = o.animation_frames;
    loading_picture_ = o.picture.empty() ? nullptr : decode_image(o.picture);
    loading_visible_ = {};
    if (loading_picture_ && strip_frames_ > 0)
        loading_visible_ = visible_part_of_frames(*loading_picture_, loading_frame_width(), animation_frames_);
    FontSpec font_spec =
        make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignCenter, std::nullopt, 16, make_argb(0xFFFFFF, 254));
    text_style_ = make_text_style(font_spec);
    knob_state_ = 1;
    const int32_t end1 = trunc_int(o.maximum), end2 = trunc_int(o.minimum), start = trunc_int(o.value);
    maximum_ = max3_int(end1, end2, start);
    minimum_ = min3_int(end1, end2, start);
    value_ = start;
    style_ = o.style;
    live_notify_ = o.live_notify ? 1 : 0;
    on_moved();
    repaint(false, true);
    return true;
}

void SeekBar::loading_animation(int32_t interval_ms, bool on) {
    if (on) {
        start_timer(loading_timer, interval_ms);
        return;
    }
    stop_timer(loading_timer);
    loading_frame_ = 0;
    invalidate();
}

void SeekBar::set_played_colour(ARGB colour) { played_colour_ = colour; }

int32_t SeekBar::value(std::optional<int32_t> set) { return set_value_along(set, &RectF::x); }

int32_t SeekBar::value_vertical(std::optional<int32_t> set) { return set_value_along(set, &RectF::y); }

int32_t SeekBar::set_value_along(std::optional<int32_t> set, float RectF::*axis) {
    if (!set) return value_;
    const float knob_before = knob_.*axis;
    value_ = *set;
    knob_.*axis = seek_knob_x(range(), value_);
    if (style_ != SeekBarStyle::Line || axis != &RectF::x) {
        invalidate();
        return value_;
    }
    // The progress timer sets the value five times a second while the knob
    // moves about three pixels: the rest of the bar stays as it is painted.
    if (knob_.x != knob_before) {
        const SeekLineMovedAreas moved = seek_line_moved_areas(knob_before, knob_.x, loading_visible_);
        if (moved.line.w > 0) invalidate_within(moved.line);
        invalidate_within(moved.knobs);
    }
    return value_;
}

float SeekBar::loading_frame_width() const {
    if (!loading_picture_ || strip_frames_ <= 0) return 0;
    return static_cast<float>(loading_picture_->width() - (strip_frames_ - 1)) / strip_frames_;
}

int32_t SeekBar::maximum(std::optional<int32_t> set) {
    if (set) {
        maximum_ = *set;
        recompute_thumb();
    }
    return maximum_;
}

int32_t SeekBar::minimum(std::optional<int32_t> set) {
    if (set) {
        minimum_ = *set;
        recompute_thumb();
    }
    return minimum_;
}

void SeekBar::set_suspended(bool suspended) {
    if (suspended_ == static_cast<int32_t>(suspended)) return;
    suspended_ = suspended ? 1 : 0;
    invalidate();
}

int32_t SeekBar::buffered(std::optional<int32_t> set) {
    if (set) {
        buffered_width_ = seek_buffered_width(range(), *set);
        invalidate();
    }
    return buffered_width_;
}

void SeekBar::set_buffered_width(int32_t pixels) {
    buffered_width_ = std::max(pixels, 0);
    invalidate();
}

int32_t SeekBar::live_notify(std::optional<int32_t> set) {
    if (set) {
        live_notify_ = *set;
        invalidate();
    }
    return live_notify_;
}

void SeekBar::notify_value() { fire_event(NotifyCode::ValueChanged, value_); }

void SeekBar::recompute_thumb() { knob_.x = seek_knob_x(range(), value_); }

void SeekBar::on_moved() {
    knob_.w = knob_.h = 16;
    knob_.y = 12;
    const SeekLayout layout = seek_layout(style_, width(), {track_width_, right_limit_, press_inset_});
    track_width_ = layout.track_width;
    right_limit_ = layout.right_limit;
    press_inset_ = layout.press_inset;
    if (is_line_or_capsule()) left_limit_ = trunc_int(knob_.x);
    recompute_thumb();
}

void SeekBar::on_resized() { on_moved(); }

void SeekBar::on_left_down(const MouseEvent& event) {
    const Point p = event.position;
    press_point_ = p;
    if (dial_takes_input(style_)) {
        const bool on_dial = point_in_rect_f(RectF{0, 0, float(width() - 5), float(height() - 5)}, p);
        if (on_dial && !point_in_rect_f(RectF{17, 17, 43, 43}, p)) {
            value_ = p.y;
            invalidate();
        }
        return;
    }
    if (!is_line_or_capsule()) return;
    const SeekPress press = seek_press_at(p, knob_.x, width(), height(), press_inset_);
    if (press == SeekPress::Ignored) return;
    if (press == SeekPress::SetValue) {
        set_value_from_x(p.x);
    } else {
        grab_offset_ = trunc_int(static_cast<float>(p.x) - knob_.x);
        capture_mouse();
    }
    if (press == SeekPress::Drag) {
        dragging_ = 1;
        knob_state_ = 3;
    }
    on_mouse_move(event);  // in the band, so it redraws
}

void SeekBar::set_value_from_x(int32_t x) {
    value_ = seek_value_at(range(), x, grab_offset_, press_inset_);
    knob_.x = seek_knob_x(range(), value_);
}

void SeekBar::on_mouse_move(const MouseEvent& event) {
    if (dial_takes_input(style_)) set_cursor_kind(host(), CursorKind::Hand);
    if (!is_line_or_capsule() || !seek_in_band(event.position.y)) return;
    set_cursor_kind(host(), CursorKind::Hand);
    hovered_ = 1;
    if (dragging_) {
        knob_state_ = 3;
        drag_to(event.position.x);
    } else {
        knob_state_ = point_in_rect_f(knob_, event.position) ? 2 : 1;
    }
    invalidate();
}

void SeekBar::drag_to(int32_t x) {
    const SeekDragPlan plan = plan_seek_drag({.range = range(),
                                              .value = value_,
                                              .left_limit = left_limit_,
                                              .right_limit = right_limit_,
                                              .grab_offset = grab_offset_,
                                              .pointer_x = x,
                                              .press_x = press_point_.x,
                                              .live_notify = live_notify_ != 0});
    if (plan.outcome == SeekDragOutcome::Unchanged) return;
    value_ = plan.value;
    if (plan.notify) notify_value();
    knob_.x = plan.knob_x;
}

void SeekBar::on_left_up(const MouseEvent&) {
    release_own_capture();
    if (!live_notify_) notify_value();
    dragging_ = 0;
}

void SeekBar::on_mouse_leave() {
    release_own_capture();
    knob_state_ = 1;
    hovered_ = 0;
    dragging_ = 0;
    invalidate();
}

void SeekBar::on_timer(const TimerEvent& event) {
    if (event.key != loading_timer) return;
    loading_frame_ = loading_frame_ >= animation_frames_ ? 1 : loading_frame_ + 1;
    // Twenty frames a second: only the visible part of the picture by the
    // knob is painted and shown again; a picture with none shows nothing new.
    if (style_ == SeekBarStyle::Line && loading_picture_ && strip_frames_ > 0) {
        const Rect area = loading_area();
        if (area.w > 0) invalidate_within(area);
        return;
    }
    invalidate();
}

// Only a capture of this bar's own: another widget's stays.
void SeekBar::release_own_capture() {
    if (handle() != 0 && get_window_prop(host(), WindowProp::CaptureWidget) == handle()) release_mouse();
}

void SeekBar::paint(platform::Graphics& g) {
    if (suspended_) return;
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    if (style_ == SeekBarStyle::Line) {
        paint_line(g);
    } else if (style_ == SeekBarStyle::Capsule) {
        paint_capsule(g);
    } else if (is_dial(style_)) {
        paint_round();
        if (dial_buffer_.empty()) return;
        g.flush();
        platform::copy_pixels(g.target(), 0, 0, width(), height(), *dial_buffer_.surface, 0, 0);
    }
}

void SeekBar::paint_line(platform::Graphics& g) {
    const SeekLineLook look{width(), buffered_width_, trunc_int(knob_.x), track_colour_, played_colour_};
    g.draw_image(line_picture_.picture(look), 0, static_cast<float>(seek_line_top));
    if (loading_picture_ && strip_frames_ > 0) {
        const float frame_w = loading_frame_width();
        const auto picture_h = static_cast<float>(loading_picture_->height());
        // Frame 0 (the animation off) lies left of the strip and draws nothing.
        draw_image_part(&g, loading_picture_.get(), knob_.x - 14, 10, frame_w - 1, picture_h,
                        static_cast<float>(loading_frame_ - 1) * (frame_w + 1), 0, frame_w - 1, picture_h);
    }
    if (!hovered_) return;
    const int32_t x = trunc_int(knob_.x);
    if (knob_state_ == 3) {
        draw_round_rect_outline(&g, 0x64FFFFFF, x, trunc_int(knob_.y + 7), 14, 14, 7, 4);
        fill_round_rect(&g, 0xC8FF0000, trunc_int(knob_.x + 1), trunc_int(knob_.y + 8), 12, 12, 6);
    } else {
        fill_round_rect(&g, 0xFFFFFF00, x, trunc_int(knob_.y + 7), 12, 12, 6);
        draw_round_rect_outline(&g, 0xFFCACACA, trunc_int(knob_.x - 1), trunc_int(knob_.y + 6), 14, 14, 7, 1);
    }
}

void SeekBar::paint_capsule(platform::Graphics& g) {
    fill_round_rect(&g, track_colour_, 15, 20, track_width_, 10, 5);
    if (buffered_width_ > 0) fill_round_rect(&g, seek_buffered_colour, 15, 20, buffered_width_, 10, 5);
    const int32_t played = trunc_int(knob_.x);
    if (played > 0)
        fill_gradient_round_rect(&g, Rect{15, 20, played, 10}, played_colour_, 0x50FFFFFF,
                                 platform::LinearGradientMode::Horizontal, 15, 20, played, 10, 5);
    if (!hovered_) return;
    const int32_t centre = 15 + played;
    fill_round_rect(&g, 0xFFB02862, centre - 6, 19, 12, 12, 6);
    draw_round_rect_outline(&g, 0xC8FFFFFF, centre - 7, 18, 14, 14, 7, 1);
    draw_round_rect_outline(&g, 0x64FFFFFF, centre - 9, 16, 18, 18, 9, 1);
}

void SeekBar::paint_round() {
    const int32_t w = width(), h = height();
    free_back_buffer(dial_buffer_);
    dial_buffer_ = make_back_buffer(w, h);
    if (dial_buffer_.empty()) return;
    platform::Graphics& d = *dial_buffer_.graphics;
    d.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const DialLook look = dial_look(style_);
    constexpr ARGB grey = 0x1E808080;
    if (look.grey_pen > 0) {
        d.draw_ellipse(platform::solid_pen(grey, look.grey_pen), inset_rect(w, h, look.grey_inset));
    } else {
        d.fill_ellipse(platform::SolidBrush{grey}, inset_rect(w, h, look.grey_inset));
    }
    for (float inset : look.ring_insets) d.draw_ellipse(platform::solid_pen(0x78FFFFFF, 1), inset_rect(w, h, inset));
    const double share = maximum_ > 0 ? std::clamp(static_cast<double>(value_) / maximum_, 0.0, 1.0) : 0.0;
    if (share > 0)
        d.draw_arc(platform::solid_pen(played_colour_, look.arc_pen), inset_rect(w, h, look.arc_inset),
                   look.arc_start_deg, static_cast<float>(share * 360));
    if (show_number_)
        draw_text(&d, text_style_, make_wide_text(std::to_string(value_)),
                  RectF{0, 0, static_cast<float>(w), static_cast<float>(h + 1)}, true);
    d.flush();
}

void SeekBar::on_destroy() {
    stop_timer(loading_timer);
    release_own_capture();
    knob_ = RectF{};
    knob_state_ = 0;
    loading_picture_.reset();
    loading_visible_ = {};
    track_width_ = maximum_ = minimum_ = value_ = grab_offset_ = 0;
    style_ = SeekBarStyle{0};
    live_notify_ = suspended_ = dragging_ = loading_frame_ = 0;
    free_back_buffer(dial_buffer_);
    line_picture_.clear();
    free_text_style(text_style_);
}
