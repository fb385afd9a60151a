#include "platform/window/input_rules.h"

#include <gtest/gtest.h>

#include "platform/window/messages.h"

namespace platform {
namespace {

TEST(InputRules, DoubleClickNeedsSameWindowButtonTimeAndPlace) {
    const PressMemory last{.window = 1, .button = 0, .time_ms = 1000, .x = 50, .y = 50};
    struct Case {
        const char* rule;
        PressMemory last;
        int32_t window;
        int button;
        int64_t time;
        int x, y;
        bool expected;
    } cases[] = {
        {"soon and close", last, 1, 0, 1300, 51, 49, true},
        {"at the time limit", last, 1, 0, 1500, 50, 50, true},
        {"too late", last, 1, 0, 1501, 50, 50, false},
        {"too far", last, 1, 0, 1100, 53, 50, false},
        {"other window", last, 2, 0, 1100, 50, 50, false},
        {"other button", last, 1, 1, 1100, 50, 50, false},
        {"after a double click", PressMemory{1, 0, 1000, 50, 50, true}, 1, 0, 1100, 50, 50, false},
        {"no press yet", PressMemory{}, 1, 0, 1100, 50, 50, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_double_click(c.last, c.window, c.button, c.time, c.x, c.y), c.expected) << c.rule;
}

TEST(InputRules, ControlCharactersAsTranslateMakesThem) {
    struct Case {
        uint32_t key;
        uint32_t modifiers;
        std::optional<char16_t> expected;
    } cases[] = {
        {VK_BACK, 0, u'\b'},   {VK_TAB, 0, u'\t'},          {VK_RETURN, 0, u'\r'},
        {VK_ESCAPE, 0, 27},    {VK_A, MOD_CONTROL, 1},      {VK_Z, MOD_CONTROL | MOD_SHIFT, 26},
        {VK_A, 0, std::nullopt}, {VK_A, MOD_CONTROL | MOD_ALT, std::nullopt}, {VK_0, MOD_CONTROL, std::nullopt},
        {VK_LEFT, 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(control_char_for_key(c.key, c.modifiers), c.expected) << c.key;
}

TEST(InputRules, TextTypesWithoutShortcutModifiers) {
    struct Case {
        const char* rule;
        uint32_t modifiers;
        bool types;
    } cases[] = {
        {"no modifier", 0, true},
        {"Shift", MOD_SHIFT, true},
        {"Ctrl is a shortcut", MOD_CONTROL, false},
        {"Alt is a shortcut", MOD_ALT, false},
        {"Ctrl+Shift is a shortcut", MOD_CONTROL | MOD_SHIFT, false},
        {"Ctrl+Alt is AltGr", MOD_CONTROL | MOD_ALT, true},
    };
    for (const Case& c : cases) EXPECT_EQ(text_types_with(c.modifiers), c.types) << c.rule;
}

TEST(InputRules, SizeDragMovesTheGrabbedEdgesAndStopsAtTheMinimum) {
    const PixelRect start{100, 100, 300, 200};
    struct Case {
        const char* rule;
        int zone, dx, dy;
        PixelRect expected;
    } cases[] = {
        {"right grows", SizeRight, 20, 5, {100, 100, 320, 200}},
        {"left keeps the right edge", SizeLeft, 20, 0, {120, 100, 280, 200}},
        {"top keeps the bottom edge", SizeTop, 0, -30, {100, 70, 300, 230}},
        {"bottom right", SizeBottomRight, 10, 10, {100, 100, 310, 210}},
        {"top left", SizeTopLeft, -10, -10, {90, 90, 310, 210}},
        {"left stops at the minimum", SizeLeft, 290, 0, {250, 100, 150, 200}},
        {"bottom stops at the minimum", SizeBottom, 0, -500, {100, 100, 300, 80}},
    };
    for (const Case& c : cases) {
        const PixelRect r = size_drag_rect(start, c.zone, c.dx, c.dy, 150, 80);
        EXPECT_EQ(r.x, c.expected.x) << c.rule;
        EXPECT_EQ(r.y, c.expected.y) << c.rule;
        EXPECT_EQ(r.w, c.expected.w) << c.rule;
        EXPECT_EQ(r.h, c.expected.h) << c.rule;
    }
}

TEST(InputRules, TimerKeepsCadenceButNeverBursts) {
    EXPECT_EQ(next_timer_due(1000, 1003, 16), 1016);  // on time: one period after the due time
    EXPECT_EQ(next_timer_due(1000, 1100, 16), 1116);  // late: a period from now, no backlog
    EXPECT_EQ(next_timer_due(1000, 1000, 1), 1010);   // the minimum period
}

TEST(InputRules, ATimerWhosePeriodFitsTheGridTicksOnIt) {
    struct Case {
        const char* rule;
        int64_t due;
        uint32_t period;
        int64_t grid;
        int64_t expected;
    };
    const Case cases[] = {
        {"no grid: as due", 1037, 30, 0, 1037},
        {"a period the grid does not divide: as due", 1037, 16, 10, 1037},
        {"off the grid: up to the next step", 1037, 30, 10, 1040},
        {"on the grid: as due", 1040, 50, 10, 1040},
        {"one past a step: nearly a step later", 1041, 200, 10, 1050},
        {"before the clock's start: up, towards it", -7, 30, 10, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(timer_due_on_grid(c.due, c.period, c.grid), c.expected) << c.rule;
}

TEST(InputRules, AnIconifyIsToldFromAWithdrawByAnotherProgram) {
    struct Case {
        std::optional<long> wm_state;
        bool net_wm_hidden;
        UnmapCause cause;
    };
    const Case cases[] = {
        {3, false, UnmapCause::Iconified},     // WM_STATE Iconic
        {1, true, UnmapCause::Iconified},      // _NET_WM_STATE_HIDDEN set first
        {std::nullopt, true, UnmapCause::Iconified},
        {1, false, UnmapCause::Withdrawn},     // still Normal: another program unmapped it
        {0, false, UnmapCause::Withdrawn},     // WithdrawnState
        {std::nullopt, false, UnmapCause::Withdrawn},  // no window manager
    };
    for (const Case& c : cases)
        EXPECT_EQ(unmap_cause(c.wm_state, c.net_wm_hidden), c.cause)
            << c.wm_state.value_or(-1) << " " << c.net_wm_hidden;
}

TEST(Messages, PackedPointsWrapLikeWordHalves) {
    EXPECT_EQ(point_x(pack_point(10, 20)), 10);
    EXPECT_EQ(point_y(pack_point(10, 20)), 20);
    EXPECT_EQ(point_x(pack_point(-5, -7)), 65531);  // x unsigned
    EXPECT_EQ(signed_point_x(pack_point(-5, -7)), -5);
    EXPECT_EQ(point_y(pack_point(-5, -7)), -7);      // y signed
    EXPECT_EQ(make_long(103, 1), 103u + 65536u);
}

}  // namespace
}  // namespace platform
