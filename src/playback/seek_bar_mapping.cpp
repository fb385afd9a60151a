#include "playback/seek_bar_mapping.h"

#include "framework/changed_areas.h"

#include <algorithm>
#include <cmath>

namespace {
bool empty_range(const SeekRange& range) { return range.maximum <= range.minimum; }

float on_track(double x, int32_t track_width) {
    return static_cast<float>(std::clamp(x, 0.0, static_cast<double>(std::max(track_width, 0))));
}

// Truncated like the bar's own conversions; never beyond int32.
int32_t proportional_value(const SeekRange& range, int32_t distance) {
    if (empty_range(range) || range.track_width <= 0) return range.minimum;
    const double value = static_cast<double>(distance) / range.track_width * seek_span(range);
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}
}  // namespace

int32_t seek_span(const SeekRange& range) { return empty_range(range) ? 1 : range.maximum - range.minimum; }

float seek_knob_x(const SeekRange& range, int32_t value) {
    if (empty_range(range)) return 0;
    return on_track(static_cast<double>(value) / seek_span(range) * range.track_width, range.track_width);
}

int32_t seek_buffered_width(const SeekRange& range, int32_t value) {
    return static_cast<int32_t>(seek_knob_x(range, value));
}

int32_t seek_value_at(const SeekRange& range, int32_t x, int32_t grab_offset, int32_t inset) {
    int32_t value = proportional_value(range, x - grab_offset - inset);
    if (value > range.maximum) value = range.maximum;
    if (value < range.minimum) value = range.minimum;
    return value;
}

SeekLayout seek_layout(SeekBarStyle style, int32_t width, const SeekLayout& previous) {
    switch (style) {
        case SeekBarStyle::Line:
            return {width, width, 0};
        case SeekBarStyle::Capsule:
            return {width - 35, width - 35, 9};
        default:
            return previous;
    }
}

bool seek_in_band(int32_t y) { return y >= 15 && y <= 31; }

SeekPress seek_press_at(Point point, float knob_x, int32_t width, int32_t height, int32_t press_inset) {
    if (!seek_in_band(point.y)) return SeekPress::Ignored;
    const float x = static_cast<float>(point.x);
    const bool in_height = point.y > 0 && point.y < height;
    const bool left_of_knob = x > static_cast<float>(press_inset) && x < knob_x;
    const bool right_of_knob = x > knob_x + 16 && x < static_cast<float>(width - press_inset);
    if (in_height && (left_of_knob || right_of_knob)) return SeekPress::SetValue;
    const bool on_knob = x > knob_x && x < knob_x + 16 && point.y > 12 && point.y < 28;
    return on_knob ? SeekPress::Drag : SeekPress::Grab;
}

Rect seek_loading_area(float knob_x, const RectF& visible) {
    if (visible.w <= 0 || visible.h <= 0) return {};
    constexpr float frame_lead = 14, frame_top = 10;
    const auto left = static_cast<int32_t>(std::floor(knob_x - frame_lead + visible.x)) - 1;
    const auto right = static_cast<int32_t>(std::ceil(knob_x - frame_lead + visible.x + visible.w)) + 1;
    const auto top = static_cast<int32_t>(std::floor(frame_top + visible.y)) - 1;
    const auto bottom = static_cast<int32_t>(std::ceil(frame_top + visible.y + visible.h)) + 1;
    return {left, top, right - left, bottom - top};
}

namespace {
// The hovered knob and the pressed one's ring, drawn from the knob's whole
// pixel: the pressed ring's 4-pixel pen reaches 2 left of it and 16 right,
// rows 17 to 34; a pixel more each side for smoothing.
Rect seek_ring_area(float knob_x) {
    const auto x = static_cast<int32_t>(knob_x);
    return {x - 3, 16, 21, 20};
}
}  // namespace

SeekLineMovedAreas seek_line_moved_areas(float knob_before, float knob_after, const RectF& loading_visible) {
    Rect knobs = bounding_box(seek_ring_area(knob_before), seek_ring_area(knob_after));
    knobs = bounding_box(knobs, seek_loading_area(knob_before, loading_visible));
    knobs = bounding_box(knobs, seek_loading_area(knob_after, loading_visible));
    // The line's rows are a row wider each side for smoothing; the knobs' area
    // holds them where it reaches, so the line stops where it starts.
    const int32_t line_top = seek_line_top - 1, line_rows = seek_line_height + 2;
    const bool line_changed = static_cast<int32_t>(knob_before) != static_cast<int32_t>(knob_after);
    const Rect line = line_changed ? Rect{0, line_top, std::max(knobs.x, 0), line_rows} : Rect{};
    return {line, knobs};
}

SeekDragPlan plan_seek_drag(const SeekDragContext& c) {
    const int32_t d = c.pointer_x - c.grab_offset;
    if (d > c.right_limit) {
        if (c.value == c.range.maximum) return {};
        return {SeekDragOutcome::Moved, c.range.maximum, static_cast<float>(c.right_limit), c.live_notify};
    }
    if (d >= c.left_limit) {
        if (c.pointer_x == c.press_x) return {};
        const int32_t value = proportional_value(c.range, d);
        return {SeekDragOutcome::Moved, value, seek_knob_x(c.range, value), c.live_notify};
    }
    if (c.value == c.range.minimum) return {};
    return {SeekDragOutcome::Moved, c.range.minimum, static_cast<float>(c.left_limit), c.live_notify};
}
