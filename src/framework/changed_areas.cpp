#include "framework/changed_areas.h"

#include <algorithm>
#include <cstdint>

namespace {

bool is_empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

int64_t pixels(const Rect& r) { return is_empty(r) ? 0 : int64_t{r.w} * r.h; }

Rect clipped(const Rect& r, const Rect& bounds) {
    const int32_t left = std::max(r.x, bounds.x), top = std::max(r.y, bounds.y);
    const int32_t right = std::min(r.x + r.w, bounds.x + bounds.w), bottom = std::min(r.y + r.h, bounds.y + bounds.h);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// Sharing pixels or an edge: their box then wastes nothing between them.
bool meet_or_touch(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Joins `area` into the kept rectangles, again and again while the box grows into others.
void join(std::vector<Rect>& rects, Rect area) {
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = rects.begin(); it != rects.end(); ++it)
            if (meet_or_touch(*it, area)) {
                area = bounding_box(*it, area);
                rects.erase(it);
                grew = true;
                break;
            }
    }
    rects.push_back(area);
}

}  // namespace

Rect bounding_box(const Rect& a, const Rect& b) {
    if (is_empty(a)) return b;
    if (is_empty(b)) return a;
    const int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

ChangedAreas add_changed_area(ChangedAreas areas, const Rect& area, const Rect& bounds) {
    const Rect inside = clipped(area, bounds);
    if (is_empty(inside)) return areas;
    join(areas.rects, inside);
    while (areas.rects.size() > ChangedAreas::max_rects) {
        size_t best_a = 0, best_b = 1;
        int64_t least_waste = INT64_MAX;
        for (size_t a = 0; a < areas.rects.size(); ++a)
            for (size_t b = a + 1; b < areas.rects.size(); ++b) {
                const Rect& ra = areas.rects[a];
                const Rect& rb = areas.rects[b];
                const int64_t waste = pixels(bounding_box(ra, rb)) - pixels(ra) - pixels(rb);
                if (waste < least_waste) {
                    least_waste = waste;
                    best_a = a;
                    best_b = b;
                }
            }
        const Rect joined = bounding_box(areas.rects[best_a], areas.rects[best_b]);
        areas.rects.erase(areas.rects.begin() + static_cast<std::ptrdiff_t>(best_b));
        areas.rects.erase(areas.rects.begin() + static_cast<std::ptrdiff_t>(best_a));
        join(areas.rects, joined);
    }
    return areas;
}
