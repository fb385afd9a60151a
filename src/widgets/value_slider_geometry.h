// The value slider's arithmetic: the thumb's y for a value and the value a
// drag reaches. The minimum sits at the top of the travel, the maximum at
// the bottom. Pure; an empty range or travel never divides. Any thread.
#pragma once

#include <cstdint>
#include <optional>

struct SliderRange {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t travel = 0;  // thumb travel in pixels
};

// The thumb's y, kept on the track: a value outside the range (a damaged
// setting) draws the thumb at the nearer end; an empty range at the top.
// The largest and the smallest of three integers.
int32_t max3_int(int32_t a, int32_t b, int32_t c);
int32_t min3_int(int32_t a, int32_t b, int32_t c);

float slider_thumb_y(const SliderRange& range, int32_t value);

// The value for the thumb's top at y (pointer y minus the grab offset):
// the ends beyond the travel, else the proportional value truncated.
// Nothing when the travel or the range is empty.
std::optional<int32_t> slider_value_at(const SliderRange& range, float y);
