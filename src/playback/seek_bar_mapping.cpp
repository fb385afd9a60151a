#include "playback/seek_bar_mapping.h"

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

SeekLineMovedAreas seek_line_moved_areas(float knob_before, float knob_after, float loading_frame_width,
                                         int32_t height) {
    // The pressed ring ends 16 right of the knob; a pixel more for smoothing.
    constexpr float knob_reach = 17;
    // The loading picture starts 14 left of the knob, the ring 1; a pixel more for smoothing.
    constexpr float picture_lead = 15;
    const float reach = std::max(knob_reach, loading_frame_width - 14 + 1);
    const int32_t right = std::max(static_cast<int32_t>(std::ceil(std::max(knob_before, knob_after) + reach)), 0);
    const int32_t left = std::clamp(static_cast<int32_t>(std::floor(std::min(knob_before, knob_after) - picture_lead)),
                                    0, right);
    // A row more each side of the line, for smoothing.
    const int32_t line_top = seek_line_top - 1, line_bottom = seek_line_top + seek_line_height + 1;
    return {{0, line_top, right, line_bottom - line_top},
            {left, 0, right - left, line_top},
            {left, line_bottom, right - left, std::max(height - line_bottom, 0)}};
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
