#include "widgets/scroll_bar.h"

#include "framework/draw.h"
#include "framework/skin_window.h"

#include <algorithm>
#include <cmath>

namespace {

// The bar's own rounded shape: arcs in d x d boxes, four pixels short of the
// rectangle's right and bottom edges.
platform::Path bar_path(const RectF& r, float corner) {
    const auto d = static_cast<float>(static_cast<int32_t>(corner));
    platform::Path path(platform::FillMode::Alternate);
    path.add_arc(r.x, r.y, d, d, 180, 90);
    path.add_arc(r.x + r.w - d - 4, r.y, d, d, 270, 90);
    path.add_arc(r.x + r.w - d - 4, r.y + r.h - d - 4, d, d, 0, 90);
    path.add_arc(r.x, r.y + r.h - d - 4, d, d, 90, 90);
    path.close_figure();
    return path;
}

void fill_bar_path(platform::Graphics& g, const RectF& r, float corner, ARGB colour) {
    g.fill_path(platform::SolidBrush{colour}, bar_path(r, corner));
}

void outline_bar_path(platform::Graphics& g, const RectF& r, float corner, ARGB colour) {
    g.draw_path(platform::solid_pen(colour, 1.0f), bar_path(r, corner));
}

}  // namespace

ScrollBar::~ScrollBar() { release(); }

bool ScrollBar::create(Handle parent, const Rect& rect, const ScrollBarOptions& o) {
    if (widget.created) return false;
    if (!attach(parent, rect, WideText{}, true, o.visible, o.disabled)) return false;
    minimum_ = o.minimum;
    maximum_ = std::max(o.maximum, o.minimum);
    orientation_ = o.orientation;
    thumb_colour_ = o.thumb_colour;
    hover_thumb_colour_ = o.hover_thumb_colour;
    track_colour_ = o.track_colour;
    track_on_hover_only_ = o.track_on_hover_only;
    rounded_ = o.rounded;
    min_thumb_length_ = 50;
    position_ = clamp_scroll_position(o.position, minimum_, maximum_);
    repaint();
    return true;
}

void ScrollBar::copy_values_from(const ScrollBar& other) {
    other.copy_shared_fields_to(*this);
    maximum_ = other.maximum_;
    minimum_ = other.minimum_;
    position_ = other.position_;
    orientation_ = other.orientation_;
    min_thumb_length_ = other.min_thumb_length_;
    thumb_colour_ = other.thumb_colour_;
    hover_thumb_colour_ = other.hover_thumb_colour_;
    track_colour_ = other.track_colour_;
    rounded_ = other.rounded_;
    track_on_hover_only_ = other.track_on_hover_only_;
}

void ScrollBar::set_colours(std::optional<ColourValue> thumb, std::optional<ColourValue> hover_thumb,
                            std::optional<ColourValue> track) {
    if (thumb) thumb_colour_ = *thumb;
    if (hover_thumb) hover_thumb_colour_ = *hover_thumb;
    if (track) track_colour_ = *track;
    invalidate();
}

ColourValue ScrollBar::colour(bool thumb, bool hover_thumb, bool track) const {
    if (thumb) return thumb_colour_;
    if (hover_thumb) return hover_thumb_colour_;
    if (track) return track_colour_;
    return 0;
}

int32_t ScrollBar::maximum(std::optional<int32_t> set) {
    if (set && *set != maximum_ && *set >= minimum_) {
        maximum_ = *set;
        position_ = std::min(position_, maximum_);
        invalidate();
    }
    return maximum_;
}

int32_t ScrollBar::minimum(std::optional<int32_t> set) {
    if (set && *set != minimum_ && *set <= maximum_) {
        minimum_ = *set;
        position_ = std::max(position_, minimum_);
        invalidate();
    }
    return minimum_;
}

int32_t ScrollBar::position(std::optional<int32_t> set) {
    if (!set) return position_;
    const int32_t clamped = clamp_scroll_position(*set, minimum_, maximum_);
    if (clamped != position_) {
        position_ = clamped;
        notify_position();
        invalidate();
    }
    return clamped;
}

ScrollBarMetrics ScrollBar::metrics() const {
    const double w = width(), h = height();
    return {horizontal() ? w : h, horizontal() ? h : w, minimum_, maximum_, min_thumb_length_};
}

RectF ScrollBar::thumb_rect() const { return scroll_thumb_rect(metrics(), position_, !horizontal()); }

void ScrollBar::notify_position() { fire_event(NotifyCode::ValueChanged, position_); }

void ScrollBar::on_mouse_enter() {
    hovered_ = true;
    invalidate();
}

void ScrollBar::on_mouse_leave() {
    hovered_ = false;
    invalidate();
}

void ScrollBar::on_left_down(const MouseEvent& event) {
    dragging_ = true;
    drag_origin_ = event.position;
    drag_start_position_ = position_;
    invalidate();
    notify_position();
}

void ScrollBar::on_mouse_move(const MouseEvent& event) {
    // The whole bar is a handle to drag.
    set_cursor_kind(host(), CursorKind::Hand);
    if (!dragging_) return;
    capture_mouse();
    const int32_t moved = horizontal() ? event.position.x - drag_origin_.x : event.position.y - drag_origin_.y;
    if (auto reached = scroll_drag_position(metrics(), drag_start_position_, moved)) {
        position(clamp_scroll_position(*reached, minimum_, maximum_));
    }
    notify_position();
}

void ScrollBar::on_left_up(const MouseEvent&) {
    release_mouse();
    dragging_ = false;
    invalidate();
}

void ScrollBar::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const RectF thumb = thumb_rect();
    if (orientation_ == 1) {
        rounded_ ? paint_rounded(g, thumb, true) : paint_square(g, thumb, true);
    } else if (orientation_ == 2) {
        rounded_ ? paint_rounded(g, thumb, false) : paint_square(g, thumb, false);
    }
}

void ScrollBar::paint_rounded(platform::Graphics& g, const RectF& thumb, bool vertical) {
    const RectF whole{0, 0, static_cast<float>(width()), static_cast<float>(height())};
    // A horizontal bar keeps its track to the thumb's extent.
    const RectF track = vertical ? whole : thumb;
    if (hovered_ || !track_on_hover_only_) {
        fill_bar_path(g, track, 6, make_argb(track_colour_, 60));
        outline_bar_path(g, track, 6, make_argb(track_colour_, 30));
    }
    const float corner = static_cast<float>((vertical ? width() : height()) / 2);
    const ARGB colour = hovered_ ? make_argb(hover_thumb_colour_, 100) : make_argb(thumb_colour_, 60);
    fill_bar_path(g, thumb, corner, colour);
    outline_bar_path(g, thumb, corner, colour);
}

void ScrollBar::paint_square(platform::Graphics& g, const RectF& thumb, bool vertical) {
    const int32_t w = width(), h = height();
    if (vertical) {
        auto track = [&] {
            fill_rect(&g, make_argb(track_colour_, 100), 0, 0, w, h);
            draw_rect_outline(&g, make_argb(track_colour_, 100), 0, 0, w, h);
        };
        if (!track_on_hover_only_) track();
        if (hovered_) {
            track();
            fill_rect(&g, make_argb(hover_thumb_colour_, 100), 0, trunc_int(thumb.y), w, trunc_int(thumb.h));
        } else {
            fill_rect(&g, make_argb(thumb_colour_, 60), 0, trunc_int(thumb.y), w, trunc_int(thumb.h));
        }
        return;
    }
    if (!track_on_hover_only_) {
        fill_rect(&g, make_argb(track_colour_, 100), 0, 0, w, h);
        draw_rect_outline(&g, make_argb(track_colour_, 30), 0, 0, w, h);
    }
    const ColourValue colour = hovered_ ? hover_thumb_colour_ : thumb_colour_;
    fill_rect(&g, make_argb(colour, hovered_ ? 100 : 50), trunc_int(thumb.x), 0, trunc_int(thumb.w), h);
    draw_rect_outline(&g, make_argb(colour, 50), trunc_int(thumb.x), 0, trunc_int(thumb.w), h);
}

void ScrollBar::on_destroy() {
    maximum_ = minimum_ = position_ = orientation_ = min_thumb_length_ = 0;
    dragging_ = hovered_ = false;
}
