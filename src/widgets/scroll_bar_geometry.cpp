#include "widgets/scroll_bar_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double raised(double value, int32_t floor) { return std::max(std::trunc(value), static_cast<double>(floor)); }

}  // namespace

int32_t clamp_scroll_position(int64_t value, int32_t minimum, int32_t maximum) {
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, minimum), maximum));
}

RectF scroll_thumb_rect(const ScrollBarMetrics& bar, int32_t position, bool vertical) {
    const double range = static_cast<double>(bar.maximum) - bar.minimum;
    const double thumb = raised(bar.length - range, bar.min_thumb_length);
    const double offset = range > 0 ? std::trunc((position - static_cast<double>(bar.minimum)) * (bar.length - thumb) / range) : 0;
    const auto o = static_cast<float>(offset), t = static_cast<float>(thumb), b = static_cast<float>(bar.breadth);
    return vertical ? RectF{0, o, b, t} : RectF{o, 0, t, b};
}

std::optional<int64_t> scroll_drag_position(const ScrollBarMetrics& bar, int32_t start_position, int32_t moved) {
    const double range = static_cast<double>(bar.maximum) - bar.minimum;
    const double thumb = raised(bar.length - range - bar.breadth - 2, bar.min_thumb_length);
    const double track = bar.length - thumb - bar.breadth - 2;
    if (range <= 0 || track <= 0) return std::nullopt;
    // moved * range / track rather than moved / (track / range): exact for whole numbers.
    const double reached = std::trunc(start_position + moved * range / track);
    constexpr double lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    return static_cast<int64_t>(std::clamp(reached, lowest, highest));
}
