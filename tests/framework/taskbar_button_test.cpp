#include "framework/taskbar_button.h"

#include <gtest/gtest.h>

#include "platform/desktop/fake_desktop.h"

namespace {

using fake_desktop::pump_until;

constexpr int32_t button_window = -3;

TEST(TaskbarButton, BeforeInitEveryOperationReportsFalse) {
    TaskbarButton button(nullptr);
    EXPECT_FALSE(button.is_ready());
    EXPECT_FALSE(button.set_progress_state(2));
    EXPECT_FALSE(button.set_progress_value(1, 2));
    EXPECT_FALSE(button.set_thumbnail_tooltip("title - singer"));
    EXPECT_FALSE(button.set_thumbnail_clip(100, 200));
    EXPECT_FALSE(button.add_thumb_buttons({}, {}, {}));
    EXPECT_FALSE(button.update_thumb_button(1, {}, "tip"));
    EXPECT_EQ(button.progress_state(), 0);
    EXPECT_TRUE(button.thumbnail_tooltip().empty());
}

TEST(TaskbarButton, WithoutABusInitFails) {
    TaskbarButton button(platform::DesktopBus::connect("unix:path=/nonexistent/player/bus"));
    EXPECT_FALSE(button.init(button_window));
    EXPECT_FALSE(button.is_ready());
    EXPECT_FALSE(button.set_progress_state(2));
}

TEST(TaskbarButton, Utf16OfGivesTerminatedLittleEndianUnits) {
    EXPECT_EQ(utf16_of("abc"), std::string("a\0b\0c\0\0\0", 8));
    EXPECT_EQ(utf16_of("\xD6\xD0"), std::string("\x2D\x4E\0\0", 4));  // 中
    EXPECT_EQ(utf16_of(""), "");
}

struct LauncherCase {
    const char* name;
    int32_t state;
    int64_t completed;
    int64_t total;
    platform::LauncherProgress expected;
};

// Names the case in test listings (instead of its raw bytes).
void PrintTo(const LauncherCase& c, std::ostream* out) { *out << c.name; }

class LauncherMapping : public testing::TestWithParam<LauncherCase> {};

TEST_P(LauncherMapping, ShowsTheNearestADockCanDraw) {
    const LauncherCase& c = GetParam();
    EXPECT_EQ(launcher_progress_for(c.state, c.completed, c.total), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LauncherMapping,
    testing::Values(LauncherCase{"NoneHidesTheBar", 0, 500, 1000, {0.5, false, false}},
                    LauncherCase{"NormalShowsTheBar", 2, 250, 1000, {0.25, true, false}},
                    LauncherCase{"PausedKeepsTheBar", 8, 250, 1000, {0.25, true, false}},
                    LauncherCase{"IndeterminateKeepsTheBar", 1, 0, 1000, {0.0, true, false}},
                    LauncherCase{"ErrorAsksForAttention", 4, 250, 1000, {0.25, true, true}},
                    LauncherCase{"UnknownStateHidesTheBar", 3, 250, 1000, {0.25, false, false}},
                    LauncherCase{"NegativeDoneIsZero", 2, -5, 1000, {0.0, true, false}},
                    LauncherCase{"DonePastTotalIsFull", 2, 1500, 1000, {1.0, true, false}},
                    LauncherCase{"NoTotalIsZero", 2, 10, 0, {0.0, true, false}},
                    LauncherCase{"NegativeTotalIsZero", 2, 10, -1000, {0.0, true, false}}),
    [](const testing::TestParamInfo<LauncherCase>& info) { return info.param.name; });

struct TaskbarOnBus : testing::Test {
    fake_desktop::PrivateBus daemon;
    std::shared_ptr<platform::DesktopBus> bus = platform::DesktopBus::connect(daemon.address());
    TaskbarButton button{bus};

    void SetUp() override {
        ASSERT_TRUE(bus);
        ASSERT_TRUE(button.init(button_window));
    }
};

TEST_F(TaskbarOnBus, InitHappensOncePerButtonAndItsCopies) {
    EXPECT_TRUE(button.is_ready());
    EXPECT_EQ(button.window(), button_window);
    EXPECT_FALSE(button.init(-7));
    TaskbarButton copy = button.clone();
    EXPECT_FALSE(copy.init(-7));
    EXPECT_TRUE(copy.set_progress_state(2));
    EXPECT_EQ(button.progress_state(), 2);
}

TEST_F(TaskbarOnBus, ProgressSignalsCarryTheValues) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    EXPECT_TRUE(button.set_progress_state(2));
    EXPECT_TRUE(button.set_progress_value(250, 1000));
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().launcher_updates.size() == 2; }));
    auto update = desktop.observed().launcher_updates.back();
    EXPECT_EQ(update.app_uri, "application://player.desktop");
    EXPECT_DOUBLE_EQ(update.progress, 0.25);
    EXPECT_EQ(update.progress_visible, 1);

    EXPECT_TRUE(button.set_progress_state(4));
    EXPECT_TRUE(button.set_progress_state(0));
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().launcher_updates.size() == 4; }));
    auto updates = desktop.observed().launcher_updates;
    EXPECT_EQ(updates[2].urgent, 1);
    EXPECT_EQ(updates[3].progress_visible, 0);
    EXPECT_EQ(updates[3].urgent, 0);
}

TEST_F(TaskbarOnBus, ThumbnailTooltipBecomesTheWindowTooltip) {
    std::vector<std::pair<int32_t, std::u16string>> sunk;
    button.set_tooltip_sink([&](int32_t window, std::u16string_view text) { sunk.emplace_back(window, text); });
    EXPECT_TRUE(button.set_thumbnail_tooltip("\xB6\xAB - singer"));  // 东
    EXPECT_TRUE(button.set_thumbnail_tooltip(""));
    ASSERT_EQ(sunk.size(), 2u);
    EXPECT_EQ(sunk[0], std::make_pair(button_window, std::u16string(u"\u4E1C - singer")));
    EXPECT_EQ(sunk[1].second, u"");
}

TEST_F(TaskbarOnBus, ClipAndButtonsAreKeptAsGiven) {
    EXPECT_TRUE(button.set_thumbnail_clip(100, 200));
    EXPECT_EQ(button.thumbnail_clip(), (ThumbnailClip{0, 0, 200, 100}));
    platform::IconPixmap dot{1, 1, {0xFFFFFFFF}};
    EXPECT_TRUE(button.add_thumb_buttons(dot, {}, {}, "previous", std::string(300, 'x')));
    auto buttons = button.thumb_buttons();
    EXPECT_EQ(buttons[0].id, 1);
    EXPECT_EQ(buttons[0].icon, dot);
    EXPECT_EQ(buttons[0].tip, u"previous");
    EXPECT_EQ(buttons[1].tip.size(), TaskbarButton::thumb_tip_max_units);
    EXPECT_EQ(buttons[2].tip, u"");
    EXPECT_TRUE(button.update_thumb_button(3, dot, "next"));
    EXPECT_EQ(button.thumb_buttons()[2].tip, u"next");
}

struct ClickCase {
    const char* name;
    uint32_t message;
    int32_t wparam;
    std::vector<int32_t> reported;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class ThumbClicks : public testing::TestWithParam<ClickCase> {};

TEST_P(ThumbClicks, ReachTheEventProcedureOnlyForTheThreeButtons) {
    fake_desktop::PrivateBus daemon;
    TaskbarButton ready(platform::DesktopBus::connect(daemon.address()));
    ASSERT_TRUE(ready.init(button_window));
    std::vector<int32_t> reported;
    ready.set_event_proc([&](int32_t id) { reported.push_back(id); });
    ready.taskbar_window_proc(button_window, GetParam().message, GetParam().wparam, 0);
    EXPECT_EQ(reported, GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThumbClicks,
    testing::Values(ClickCase{"Button2", 273, 0x1800 << 16 | 2, {2}},
                    ClickCase{"Button4IsNotOurs", 273, 0x1800 << 16 | 4, {}},
                    ClickCase{"OtherNotification", 273, 0x1000 << 16 | 2, {}},
                    ClickCase{"OtherMessage", 274, 0x1800 << 16 | 2, {}}),
    [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST(TaskbarButton, EventProcedureGivenBeforeInitIsNotKept) {
    fake_desktop::PrivateBus daemon;
    TaskbarButton button(platform::DesktopBus::connect(daemon.address()));
    int calls = 0;
    button.set_event_proc([&](int32_t) { ++calls; });
    ASSERT_TRUE(button.init(button_window));
    button.taskbar_window_proc(button_window, TaskbarButton::command_message, 0x1800 << 16 | 1, 0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
