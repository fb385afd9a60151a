// The scroll bar's arithmetic: where its thumb lies for a position, and
// which position a drag of the thumb reaches. Pure; an empty or inverted
// range never divides. Any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/value_records.h"

struct ScrollBarMetrics {
    double length = 0;   // along the bar
    double breadth = 0;  // across it
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t min_thumb_length = 50;
};

int32_t clamp_scroll_position(int64_t value, int32_t minimum, int32_t maximum);

// The thumb in the bar's own coordinates; a thumb as long as the range is
// short, never shorter than the minimum, and at the start for an empty range.
RectF scroll_thumb_rect(const ScrollBarMetrics& bar, int32_t position, bool vertical);

// The position a drag by `moved` pixels along the bar reaches from
// `start_position`, not yet clamped; nothing when the range or the drag's
// track is empty.
std::optional<int64_t> scroll_drag_position(const ScrollBarMetrics& bar, int32_t start_position, int32_t moved);
