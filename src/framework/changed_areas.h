// The areas of a window's picture changed since it was last presented, as a
// few rectangles: a present copies each of them, so they should cover every
// change and little else. Pure; any thread.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/value_records.h"

struct ChangedAreas {
    std::vector<Rect> rects;  // inside the window, at most max_rects
    static constexpr size_t max_rects = 4;

    bool empty() const { return rects.empty(); }
};

// The smallest rectangle holding both; an empty one (w or h <= 0) adds nothing.
Rect bounding_box(const Rect& a, const Rect& b);

// `areas` with `area` added, clipped to `bounds` (the window at 0, 0). An
// area that meets or touches a kept one joins it in their bounding box;
// past max_rects the two whose box wastes the fewest pixels join.
ChangedAreas add_changed_area(ChangedAreas areas, const Rect& area, const Rect& bounds);
