// The pop-up menu's geometry: item places in the menu window and where the
// window opens for a pointer position. Pure. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/value_records.h"
#include "widgets/button_draw_state.h"

inline constexpr int32_t kMenuWidth = 170;
inline constexpr int32_t kMenuMaxItems = 100;

// A separator is 3 high, anything else 30.
int32_t menu_item_height(std::optional<int32_t> style);
// The next item's rectangle after the items so far (5 above the first).
RectF next_menu_item_rect(const std::vector<RectF>& items, std::optional<int32_t> style);
// 10 plus the heights of the items: 5 pixels above the first and below the last.
int32_t menu_height(const std::vector<RectF>& items);

// The window's top-left for a pointer: 6 right of and 6 above the pointer,
// flipped to its left or above it where it would pass the display's right or
// bottom edge, and kept off the left and top edges.
Point menu_position(Point pointer, int32_t width, int32_t height, const Rect& display);
