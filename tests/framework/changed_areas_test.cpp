#include "framework/changed_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const Rect window{0, 0, 400, 300};

std::vector<Rect> sorted(std::vector<Rect> rects) {
    std::sort(rects.begin(), rects.end(),
              [](const Rect& a, const Rect& b) { return std::tie(a.y, a.x, a.h, a.w) < std::tie(b.y, b.x, b.h, b.w); });
    return rects;
}

std::string text(const std::vector<Rect>& rects) {
    std::string s;
    for (const Rect& r : rects)
        s += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
             std::to_string(r.h) + "}";
    return s;
}

TEST(ChangedAreas, OneRuleARow) {
    struct Case {
        const char* rule;
        std::vector<Rect> kept;
        Rect added;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"the first area is kept as it is", {}, {10, 20, 30, 40}, {{10, 20, 30, 40}}},
        {"an empty area changes nothing", {{10, 20, 30, 40}}, {50, 50, 0, 10}, {{10, 20, 30, 40}}},
        {"an area outside the window changes nothing", {}, {400, 0, 20, 20}, {}},
        {"an area is clipped to the window", {}, {-5, 290, 20, 20}, {{0, 290, 15, 10}}},
        {"an area inside a kept one changes nothing", {{10, 10, 100, 100}}, {20, 20, 5, 5}, {{10, 10, 100, 100}}},
        {"an area over a kept one takes its place", {{20, 20, 5, 5}}, {10, 10, 100, 100}, {{10, 10, 100, 100}}},
        {"overlapping areas join in their box", {{0, 0, 20, 20}}, {10, 10, 20, 20}, {{0, 0, 30, 30}}},
        {"touching areas join in their box", {{0, 0, 20, 20}}, {20, 0, 20, 20}, {{0, 0, 40, 20}}},
        {"apart areas stay apart", {{0, 0, 10, 10}}, {100, 100, 10, 10}, {{0, 0, 10, 10}, {100, 100, 10, 10}}},
        {"a box that grows into another takes it in too",
         {{0, 0, 10, 10}, {30, 0, 10, 10}},
         {5, 5, 30, 2},
         {{0, 0, 40, 10}}},
        {"past four areas the pair wasting least joins",
         {{0, 0, 10, 10}, {300, 0, 10, 10}, {0, 200, 10, 10}, {300, 200, 10, 10}},
         {312, 200, 10, 10},
         {{0, 0, 10, 10}, {300, 0, 10, 10}, {0, 200, 10, 10}, {300, 200, 22, 10}}},
    };
    for (const Case& c : cases) {
        const ChangedAreas result = add_changed_area(ChangedAreas{c.kept}, c.added, window);
        EXPECT_EQ(text(sorted(result.rects)), text(sorted(c.expected))) << c.rule;
    }
}

// However areas come, every changed pixel stays covered and no more than
// four rectangles are kept.
TEST(ChangedAreas, EveryAddedPixelStaysCovered) {
    ChangedAreas areas;
    std::vector<Rect> added;
    unsigned seed = 7;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        const Rect r{int32_t(seed % 420) - 10, int32_t(seed / 420 % 320) - 10, int32_t(seed / 7 % 40),
                     int32_t(seed / 11 % 40)};
        areas = add_changed_area(areas, r, window);
        added.push_back(r);
        ASSERT_LE(areas.rects.size(), ChangedAreas::max_rects);
    }
    for (const Rect& r : added)
        for (int32_t y = std::max(r.y, 0); y < std::min(r.y + r.h, window.h); ++y)
            for (int32_t x = std::max(r.x, 0); x < std::min(r.x + r.w, window.w); ++x)
                ASSERT_TRUE(std::any_of(areas.rects.begin(), areas.rects.end(),
                                        [&](const Rect& k) { return x >= k.x && y >= k.y && x < k.x + k.w && y < k.y + k.h; }))
                    << x << "," << y;
}

TEST(ChangedAreas, BoundingBoxIgnoresAnEmptyRectangle) {
    EXPECT_EQ(bounding_box({}, {5, 6, 7, 8}), (Rect{5, 6, 7, 8}));
    EXPECT_EQ(bounding_box({5, 6, 7, 8}, {0, 0, 0, 3}), (Rect{5, 6, 7, 8}));
    EXPECT_EQ(bounding_box({0, 0, 2, 2}, {5, 6, 1, 1}), (Rect{0, 0, 6, 7}));
}

}  // namespace
