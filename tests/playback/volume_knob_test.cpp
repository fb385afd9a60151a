#include "playback/volume_knob.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(VolumeKnob, PlacementFromThePosition) {
    struct Row {
        int32_t position;
        float knob_y;
    };
    const Row rows[] = {{100, 106}, {0, 26}, {50, 66}, {25, 33}, {1, 1.32f}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(volume_knob_y({}, r.position), r.knob_y) << r.position;
    EXPECT_FLOAT_EQ(volume_knob_fraction({}, 100), 132);
    EXPECT_FLOAT_EQ(volume_knob_fraction({}, 50), 66);
}

TEST(VolumeKnob, DragRules) {
    struct Row {
        const char* rule;
        int32_t t, position;
        VolumeDragPlan plan;
    };
    const Row rows[] = {
        {"the top of the travel", 26, 50, {true, 19, 25.08f}},
        {"the bottom of the travel", 110, 50, {true, 83, 109.56f}},
        {"the middle", 66, 10, {true, 50, 66}},
        {"the same position reports again", 66, 50, {true, 50, 66}},
        {"below the bottom: silent, knob at 110", 111, 50, {true, 100, 110}},
        {"below the bottom once only", 140, 100, {}},
        {"above the top: full, knob at 26", 25, 50, {true, 0, 26}},
        {"above the top once only", 3, 0, {}},
    };
    for (const Row& r : rows) {
        const VolumeDragPlan plan = plan_volume_drag({}, r.t, r.position);
        EXPECT_EQ(plan.changed, r.plan.changed) << r.rule;
        if (!plan.changed) continue;
        EXPECT_EQ(plan.position, r.plan.position) << r.rule;
        EXPECT_NEAR(plan.knob_y, r.plan.knob_y, 1e-4) << r.rule;
    }
}

TEST(VolumeKnob, DragReachesLevels17To81AndTheEnds) {
    std::set<int32_t> levels;
    for (int32_t t = 0; t <= 140; ++t) {
        const VolumeDragPlan plan = plan_volume_drag({}, t, 50);
        if (plan.changed) levels.insert(volume_level(plan.position));
    }
    EXPECT_EQ(*std::next(levels.begin()), 17);
    EXPECT_EQ(*std::prev(levels.end(), 2), 81);
    EXPECT_TRUE(levels.count(0) && levels.count(100));
    EXPECT_EQ(levels.size(), 2u + (81 - 17 + 1)) << "every level from 17 to 81 is reached";
}

TEST(VolumeKnob, IconClickMutesOrRestores) {
    EXPECT_EQ(volume_after_icon_click(100, 30), 30);
    EXPECT_EQ(volume_after_icon_click(100, 0), 0);
    EXPECT_EQ(volume_after_icon_click(100, 250), 100) << "a damaged remembered position is kept in range";
    EXPECT_EQ(volume_after_icon_click(100, -4), 0);
    EXPECT_EQ(volume_after_icon_click(40, 30), 100);
    EXPECT_EQ(volume_after_icon_click(0, 30), 100);
}

TEST(VolumeKnob, IconByLevel) {
    struct Row {
        int32_t level, icon;
    };
    const Row rows[] = {{0, 0}, {1, 1}, {49, 1}, {50, 2}, {100, 2}};
    for (const Row& r : rows) EXPECT_EQ(volume_icon_index(r.level), r.icon) << r.level;
}

}  // namespace
