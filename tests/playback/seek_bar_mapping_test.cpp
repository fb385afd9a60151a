#include "playback/seek_bar_mapping.h"

#include <gtest/gtest.h>

namespace {

constexpr SeekRange thousand{.minimum = 0, .maximum = 1000, .track_width = 1000};
constexpr SeekRange empty{.minimum = 5, .maximum = 5, .track_width = 1000};

TEST(SeekBarMapping, KnobXForAValue) {
    struct Row {
        const char* rule;
        SeekRange range;
        int32_t value;
        float knob_x;
    };
    const Row rows[] = {
        {"start", thousand, 0, 0},
        {"middle", thousand, 500, 500},
        {"maximum puts the knob's left edge at the track's end", thousand, 1000, 1000},
        {"scaled to a shorter track", {0, 1000, 500}, 250, 125},
        {"the formula ignores the minimum", {100, 1100, 1000}, 100, 100},
        {"beyond the maximum stays on the track", thousand, 4000, 1000},
        {"below zero stays on the track", thousand, -20, 0},
        {"empty range rests at the left end", empty, 5, 0},
        {"inverted range rests at the left end", {10, 0, 1000}, 5, 0},
    };
    for (const Row& r : rows) EXPECT_FLOAT_EQ(seek_knob_x(r.range, r.value), r.knob_x) << r.rule;
}

TEST(SeekBarMapping, ValueAtX) {
    struct Row {
        const char* rule;
        SeekRange range;
        int32_t x, grab_offset, inset, value;
    };
    const Row rows[] = {
        {"middle", thousand, 500, 0, 0, 500},
        {"a fine step is not lost to rounding", thousand, 290, 0, 0, 290},
        {"grab offset moves the value left", thousand, 500, 15, 0, 485},
        {"left of the bar is the minimum", thousand, -40, 0, 0, 0},
        {"beyond the right end is the maximum", thousand, 1300, 0, 0, 1000},
        {"the capsule's inset", {0, 1000, 965}, 9 + 193, 0, 9, 200},
        {"proportional on a shorter track", {0, 1000, 500}, 125, 0, 0, 250},
        {"empty range gives the minimum", empty, 700, 0, 0, 5},
        {"empty track gives the minimum", {0, 1000, 0}, 700, 0, 0, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(seek_value_at(r.range, r.x, r.grab_offset, r.inset), r.value) << r.rule;
}

TEST(SeekBarMapping, BufferedWidthStaysOnTheTrack) {
    EXPECT_EQ(seek_buffered_width(thousand, 0), 0);
    EXPECT_EQ(seek_buffered_width({0, 1000, 990}, 500), 495);
    EXPECT_EQ(seek_buffered_width(thousand, 2500), 1000);
    EXPECT_EQ(seek_buffered_width(empty, 5), 0);
}

TEST(SeekBarMapping, LayoutByStyle) {
    const SeekLayout before{7, 8, 0};
    EXPECT_EQ(seek_layout(SeekBarStyle::Line, 1000, before).track_width, 1000);
    EXPECT_EQ(seek_layout(SeekBarStyle::Line, 1000, before).right_limit, 1000);
    EXPECT_EQ(seek_layout(SeekBarStyle::Capsule, 300, before).track_width, 265);
    EXPECT_EQ(seek_layout(SeekBarStyle::Capsule, 300, before).press_inset, 9);
    EXPECT_EQ(seek_layout(SeekBarStyle::DialDisc, 300, before).track_width, 7);
}

TEST(SeekBarMapping, PressZones) {
    struct Row {
        const char* rule;
        Point p;
        float knob_x;
        int32_t inset;
        SeekPress press;
    };
    const Row rows[] = {
        {"above the band", {100, 14}, 500, 0, SeekPress::Ignored},
        {"below the band", {100, 32}, 500, 0, SeekPress::Ignored},
        {"left of the knob", {100, 15}, 500, 0, SeekPress::SetValue},
        {"right of the knob", {900, 31}, 500, 0, SeekPress::SetValue},
        {"inside the knob", {505, 20}, 500, 0, SeekPress::Drag},
        {"the knob's left edge grabs without a drag", {500, 20}, 500, 0, SeekPress::Grab},
        {"the knob's column outside its height grabs", {505, 30}, 500, 0, SeekPress::Grab},
        {"the bar's left edge grabs", {0, 20}, 500, 0, SeekPress::Grab},
        {"inside the capsule's inset grabs", {5, 20}, 500, 9, SeekPress::Grab},
    };
    for (const Row& r : rows) EXPECT_EQ(seek_press_at(r.p, r.knob_x, 1000, 40, r.inset), r.press) << r.rule;
}

TEST(SeekBarMapping, DragPlan) {
    const SeekDragContext base{.range = thousand,
                               .value = 400,
                               .left_limit = 0,
                               .right_limit = 1000,
                               .grab_offset = 5,
                               .pointer_x = 0,
                               .press_x = 405,
                               .live_notify = true};
    struct Row {
        const char* rule;
        SeekDragContext c;
        SeekDragPlan plan;
    };
    auto with = [&](auto change) {
        SeekDragContext c = base;
        change(c);
        return c;
    };
    const Row rows[] = {
        {"follows the pointer minus the grab offset",
         with([](auto& c) { c.pointer_x = 605; }),
         {SeekDragOutcome::Moved, 600, 600, true}},
        {"reports every step even without change",
         with([](auto& c) {
             c.pointer_x = 406;
             c.value = 401;
         }),
         {SeekDragOutcome::Moved, 401, 401, true}},
        {"not live: moves silently",
         with([](auto& c) {
             c.pointer_x = 605;
             c.live_notify = false;
         }),
         {SeekDragOutcome::Moved, 600, 600, false}},
        {"at the press's own x nothing changes", with([](auto& c) { c.pointer_x = 405; }), {}},
        {"beyond the right limit: the maximum at the limit",
         with([](auto& c) { c.pointer_x = 1300; }),
         {SeekDragOutcome::Moved, 1000, 1000, true}},
        {"beyond the right limit once only",
         with([](auto& c) {
             c.pointer_x = 1300;
             c.value = 1000;
         }),
         {}},
        {"left of the bar under capture: the minimum",
         with([](auto& c) { c.pointer_x = -30; }),
         {SeekDragOutcome::Moved, 0, 0, true}},
        {"left of the bar once only",
         with([](auto& c) {
             c.pointer_x = -30;
             c.value = 0;
         }),
         {}},
        {"below a left limit kept from a move: the knob stays at the limit",
         with([](auto& c) {
             c.pointer_x = 105;
             c.left_limit = 300;
         }),
         {SeekDragOutcome::Moved, 0, 300, true}},
        {"empty range: the minimum at the left end",
         with([](auto& c) {
             c.range = empty;
             c.value = 5;
             c.pointer_x = 605;
         }),
         {SeekDragOutcome::Moved, 5, 0, true}},
    };
    for (const Row& r : rows) {
        const SeekDragPlan plan = plan_seek_drag(r.c);
        EXPECT_EQ(plan.outcome, r.plan.outcome) << r.rule;
        if (plan.outcome == SeekDragOutcome::Unchanged) continue;
        EXPECT_EQ(plan.value, r.plan.value) << r.rule;
        EXPECT_FLOAT_EQ(plan.knob_x, r.plan.knob_x) << r.rule;
        EXPECT_EQ(plan.notify, r.plan.notify) << r.rule;
    }
}

}  // namespace
