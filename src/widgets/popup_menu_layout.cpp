#include "widgets/popup_menu_layout.h"

#include <algorithm>

int32_t menu_item_height(std::optional<int32_t> style) {
    return style && *style == MenuItemStyle::Separator ? 3 : 30;
}

RectF next_menu_item_rect(const std::vector<RectF>& items, std::optional<int32_t> style) {
    const float y = items.empty() ? 5.0f : items.back().y + items.back().h;
    return {0, y, static_cast<float>(kMenuWidth), static_cast<float>(menu_item_height(style))};
}

int32_t menu_height(const std::vector<RectF>& items) {
    int32_t height = 10;
    for (const RectF& item : items) height = static_cast<int32_t>(static_cast<float>(height) + item.h);
    return height;
}

Point menu_position(Point pointer, int32_t width, int32_t height, const Rect& display) {
    int32_t x = pointer.x + 6;
    int32_t y = pointer.y - 6;
    if (x + width > display.x + display.w) x -= width;
    if (y + height > display.y + display.h) y -= height;
    return {std::max(x, display.x), std::max(y, display.y)};
}
