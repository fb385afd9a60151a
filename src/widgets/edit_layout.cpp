#include "widgets/edit_layout.h"

#include <cmath>

RectF scroll_layout(int32_t mode, float caret_width, float text_width, const RectF& area, const RectF& layout) {
    const float p = caret_width;
    const float scrolled = std::fabs(layout.x);
    RectF l = layout;
    switch (mode) {
        case 0:
            if (p - area.w > position_tolerance && p - layout.w - area.w > position_tolerance)
                return {area.w - p - 1, area.y, p, area.h};
            return {area.x, area.y, text_width, area.h};
        case 2:
            if (layout.x < -position_tolerance) {
                l.x = layout.x + layout.w - text_width;
                l.w = text_width;
                if (l.x > area.x) l.x = area.x;
            }
            return l;
        case 3:
            if (p - (scrolled + area.x) <= position_tolerance)
                l.x = area.x - p;
            else if (p - (scrolled + area.w) >= -position_tolerance)
                l.x = area.x + area.w - 1 - p;
            return l;
        case 4:
            if (p - scrolled < -position_tolerance)
                l.x = area.x - p;
            else if (p - (area.w + scrolled) > position_tolerance)
                l.x = area.x + area.w - 1 - p;
            return l;
        default:
            return l;
    }
}

int32_t caret_index_at(float x, int32_t length, const std::function<float(int32_t)>& prefix_width) {
    const float target = std::trunc(x);
    for (int32_t i = length; i >= 1; --i) {
        if (prefix_width(i) < target) return i;
    }
    return 0;
}
