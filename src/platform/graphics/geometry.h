// Plain geometry records of the drawing layer: float points and rectangles
// in world units, and integer pixel rectangles. Any thread.
#pragma once

namespace platform {

struct PointF {
    float x = 0;
    float y = 0;
};

struct RectF {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// A pixel rectangle {x, y, width, height}; empty when w or h is <= 0.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The overlap of two pixel rectangles ({0,0,0,0} when they do not meet).
PixelRect intersect(const PixelRect& a, const PixelRect& b);

}  // namespace platform
