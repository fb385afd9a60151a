// Table tests of the controls' pure geometry: scroll bar, value slider,
// pop-up menu, slide switch and the edit box's line layout.
#include "widgets/edit_layout.h"
#include "widgets/popup_menu_layout.h"
#include "widgets/scroll_bar_geometry.h"
#include "widgets/slide_switch_motion.h"
#include "widgets/value_slider_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollBarGeometry, ThumbAndDrag) {
    struct Row {
        const char* name;
        int32_t minimum, maximum, position;
        RectF thumb;
        int32_t moved;
        std::optional<int64_t> dragged;
    };
    const Row rows[] = {
        {"short range moves one pixel per unit", 0, 200, 50, {0, 50, 12, 200}, 30, 80},
        {"long range keeps the minimum thumb", 0, 1000, 1000, {0, 350, 12, 50}, -336, 0},
        {"long range, drag across the track", 0, 1000, 0, {0, 0, 12, 50}, 336, 1000},
        {"long range, middle", 0, 1000, 500, {0, 175, 12, 50}, 168, 1000},
        {"empty range", 0, 0, 0, {0, 0, 12, 400}, 30, std::nullopt},
        {"offset range", 100, 300, 150, {0, 50, 12, 200}, -60, 90},
        {"inverted range", 10, 0, 5, {0, 0, 12, 410}, 5, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScrollBarMetrics bar{400, 12, row.minimum, row.maximum};
        EXPECT_EQ(scroll_thumb_rect(bar, row.position, true), row.thumb);
        EXPECT_EQ(scroll_drag_position(bar, row.position, row.moved), row.dragged);
    }
}

TEST(ScrollBarGeometry, HorizontalSwapsAxesAndShortBarsHaveNoTrack) {
    ScrollBarMetrics bar{400, 12, 0, 200};
    EXPECT_EQ(scroll_thumb_rect(bar, 50, false), (RectF{50, 0, 200, 12}));
    ScrollBarMetrics tiny{40, 12, 0, 10};  // shorter than the minimum thumb
    EXPECT_EQ(scroll_drag_position(tiny, 5, 10), std::nullopt);
    EXPECT_EQ(clamp_scroll_position(500, 0, 100), 100);
    EXPECT_EQ(clamp_scroll_position(-5, 0, 100), 0);
    EXPECT_EQ(clamp_scroll_position(int64_t{1} << 40, 0, 100), 100);
}

TEST(ValueSliderGeometry, ThumbAndDrag) {
    SliderRange range{0, 30, 178};
    EXPECT_FLOAT_EQ(slider_thumb_y(range, 12), 71.2f);
    EXPECT_FLOAT_EQ(slider_thumb_y(range, 99), 178);  // a damaged value stays on the track
    EXPECT_FLOAT_EQ(slider_thumb_y(range, -4), 0);
    EXPECT_EQ(slider_value_at(range, 92), 15);
    EXPECT_EQ(slider_value_at(range, 178.5f), 30);
    EXPECT_EQ(slider_value_at(range, -1), 0);
    EXPECT_EQ(slider_value_at(range, 0), 0);
    EXPECT_EQ(slider_value_at(range, 178), 30);
    EXPECT_EQ(slider_value_at(range, 89), 15);

    SliderRange empty{7, 7, 178};
    EXPECT_FLOAT_EQ(slider_thumb_y(empty, 7), 0);
    EXPECT_EQ(slider_value_at(empty, 50), std::nullopt);
    SliderRange no_travel{0, 30, -2};  // a widget lower than 22 pixels
    EXPECT_FLOAT_EQ(slider_thumb_y(no_travel, 10), 0);
    EXPECT_EQ(slider_value_at(no_travel, 1), std::nullopt);

    SliderRange offset{10, 40, 100};
    EXPECT_FLOAT_EQ(slider_thumb_y(offset, 25), 50);
    EXPECT_EQ(slider_value_at(offset, 50), 25);

    EXPECT_EQ(max3_int(30, 0, 12), 30);
    EXPECT_EQ(min3_int(10, 0, 15), 0);
    EXPECT_EQ(max3_int(10, 0, 15), 15);
}

TEST(PopupMenuLayout, ItemsAndHeight) {
    std::vector<RectF> items;
    for (int i = 0; i < 7; ++i) {
        if (i == 3) items.push_back(next_menu_item_rect(items, MenuItemStyle::Separator));
        items.push_back(next_menu_item_rect(items, std::nullopt));
    }
    EXPECT_EQ(menu_height(items), 223);
    EXPECT_EQ(items[0], (RectF{0, 5, 170, 30}));
    EXPECT_EQ(items[1].y, 35);
    EXPECT_EQ(items[2].y, 65);
    EXPECT_EQ(items[3], (RectF{0, 95, 170, 3}));
    EXPECT_EQ(items[4].y, 98);
    EXPECT_EQ(menu_item_height(MenuItemStyle::Label), 30);
    EXPECT_EQ(menu_item_height(12345), 30);
    EXPECT_EQ(menu_height({}), 10);
}

TEST(PopupMenuLayout, Placement) {
    struct Row {
        const char* name;
        Point pointer;
        Point at;
    };
    const Rect screen{0, 0, 1920, 1080};
    const Row rows[] = {
        {"beside the pointer", {100, 200}, {106, 194}},
        {"flips left and up near the corner", {1900, 1000}, {1736, 771}},
        {"exactly fitting is not moved", {1920 - 176, 200}, {1750, 194}},
        {"kept off the top edge", {100, 2}, {106, 0}},
        {"kept off the left edge on a narrow display", {150, 500}, {0, 494}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Rect display = row.pointer.x == 150 ? Rect{0, 0, 200, 1080} : screen;
        EXPECT_EQ(menu_position(row.pointer, 170, 223, display), row.at);
    }
}

TEST(SlideSwitchMotion, StepsTowardTheEnd) {
    EXPECT_EQ(switch_on_end(60), 26);
    EXPECT_EQ(switch_on_end(20), 0);
    int32_t x = 26;
    int ticks = 0;
    for (SlideTick tick{x, false}; !tick.arrived; ++ticks) {
        tick = slide_tick(x, 0, true);
        x = tick.knob_x;
    }
    EXPECT_EQ(ticks, 27);  // 26 steps, then the tick that stops
    EXPECT_EQ(x, 0);
    SlideTick jump = slide_tick(0, 26, false);
    EXPECT_EQ(jump.knob_x, 26);
    EXPECT_FALSE(jump.arrived);
    EXPECT_TRUE(slide_tick(26, 26, false).arrived);
}

TEST(EditLayout, ScrollModes) {
    const RectF area{3, 0, 100, 25};
    struct Row {
        const char* name;
        int32_t mode;
        float caret_width, text_width;
        RectF layout, expected;
    };
    const Row rows[] = {
        {"short text lies unscrolled", 0, 40, 60, {3, 0, 60, 25}, {3, 0, 60, 25}},
        {"typing at the end of a long text keeps the caret inside", 0, 150, 150, {3, 0, 40, 25}, {-51, 0, 150, 25}},
        {"deleting keeps the right end", 2, 140, 140, {-51, 0, 150, 25}, {-41, 0, 140, 25}},
        {"deleting never scrolls past the start", 2, 20, 20, {-51, 0, 150, 25}, {3, 0, 20, 25}},
        {"left to the edge scrolls right", 3, 40, 150, {-51, 0, 150, 25}, {-37, 0, 150, 25}},
        {"right past the edge scrolls left", 3, 160, 200, {3, 0, 200, 25}, {-58, 0, 200, 25}},
        {"caret inside stays", 3, 80, 200, {3, 0, 200, 25}, {3, 0, 200, 25}},
        {"correction left", 4, 10, 200, {-51, 0, 200, 25}, {-7, 0, 200, 25}},
        {"correction right", 4, 160, 200, {-20, 0, 200, 25}, {-58, 0, 200, 25}},
        {"other modes keep the layout", 1, 160, 200, {-20, 0, 200, 25}, {-20, 0, 200, 25}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(scroll_layout(row.mode, row.caret_width, row.text_width, area, row.layout), row.expected);
    }
}

TEST(EditLayout, CaretIndexUnderThePointer) {
    auto ten_each = [](int32_t i) { return 10.0f * i; };
    EXPECT_EQ(caret_index_at(25, 6, ten_each), 2);  // inside the third character
    EXPECT_EQ(caret_index_at(31, 6, ten_each), 3);
    EXPECT_EQ(caret_index_at(5, 6, ten_each), 0);
    EXPECT_EQ(caret_index_at(500, 6, ten_each), 6);
    EXPECT_EQ(caret_index_at(-40, 6, ten_each), 0);
}

}  // namespace
