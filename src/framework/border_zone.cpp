#include "framework/border_zone.h"

BorderZone border_zone(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (x <= 6 && y <= 6) return BorderZone::TopLeft;
    if (x >= 6 && x <= w - 6 && y <= 3) return BorderZone::Top;
    if (x >= w - 6 && y <= 6) return BorderZone::TopRight;
    if (x > w - 3 && y > 3 && y < h - 3) return BorderZone::Right;
    if (x >= w - 6 && y >= h - 6) return BorderZone::BottomRight;
    if (x > 6 && x < w - 6 && y >= h - 3) return BorderZone::Bottom;
    if (x <= 6 && y >= h - 6) return BorderZone::BottomLeft;
    if (x <= 3 && y > 6 && y < h - 6) return BorderZone::Left;
    return BorderZone::None;
}

int32_t sizing_command(BorderZone zone) {
    constexpr int32_t sc_size = 61440;
    // The edge numbers of the system's sizing loop, by zone.
    constexpr int32_t edge[] = {0, 4, 3, 5, 2, 8, 6, 7, 1};
    auto index = static_cast<int32_t>(zone);
    return index <= 0 || index > 8 ? 0 : sc_size + edge[index];
}
