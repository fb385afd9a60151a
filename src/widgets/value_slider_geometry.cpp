#include "widgets/value_slider_geometry.h"

#include <algorithm>
#include <cmath>

#include "framework/value_records.h"

int32_t max3_int(int32_t a, int32_t b, int32_t c) { return std::max(std::max(a, b), c); }
int32_t min3_int(int32_t a, int32_t b, int32_t c) { return std::min(std::min(a, b), c); }

float slider_thumb_y(const SliderRange& range, int32_t value) {
    const double span = static_cast<double>(range.maximum) - range.minimum;
    if (span <= 0 || range.travel <= 0) return 0;
    const double y = (value - static_cast<double>(range.minimum)) / span * range.travel;
    return static_cast<float>(std::clamp(y, 0.0, static_cast<double>(range.travel)));
}

std::optional<int32_t> slider_value_at(const SliderRange& range, float y) {
    const double span = static_cast<double>(range.maximum) - range.minimum;
    if (span <= 0 || range.travel <= 0) return std::nullopt;
    if (y - range.travel > position_tolerance) return range.maximum;
    if (y < -position_tolerance) return range.minimum;
    return static_cast<int32_t>(range.minimum + std::trunc(y / range.travel * span));
}
