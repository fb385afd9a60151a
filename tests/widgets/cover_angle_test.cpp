#include "widgets/cover_angle.h"

#include <gtest/gtest.h>

namespace {

TEST(CoverAngle, Rules) {
    struct Row {
        const char* rule;
        int32_t angle, direction, expected;
    };
    const Row rows[] = {
        {"up from the start", 0, 1, 1},
        {"up to a full turn", 359, 1, 360},
        {"past a full turn starts at 1", 360, 1, 1},
        {"any non-zero direction turns up", 10, -5, 11},
        {"down", 10, 0, 9},
        {"down to 0", 1, 0, 0},
        {"down below 0 wraps to 359", 0, 0, 359},
    };
    for (const Row& r : rows) EXPECT_EQ(next_cover_angle(r.angle, r.direction), r.expected) << r.rule;
}

}  // namespace
