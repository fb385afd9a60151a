// Which part of a resizable window's border a point lies on. Corners are
// 6-pixel squares, straight edges 3 pixels deep; the first matching zone of
// the table wins, so a corner beats the edge it touches.
#pragma once

#include <cstdint>

enum class BorderZone : int32_t {
    None = 0,
    TopLeft = 1,
    Top = 2,
    TopRight = 3,
    Right = 4,
    BottomRight = 5,
    Bottom = 6,
    BottomLeft = 7,
    Left = 8,
};

// x, y in window coordinates; width and height of the window.
BorderZone border_zone(int32_t x, int32_t y, int32_t width, int32_t height);

// The system sizing command for a zone (SC_SIZE + edge); 0 for None.
int32_t sizing_command(BorderZone zone);
