#include "framework/tray_icon.h"

#include <gtest/gtest.h>

#include "platform/desktop/fake_desktop.h"
#include "platform/desktop/icon_file.h"
#include "platform/desktop/window_loop_service.h"
#include "platform/window/headless/headless_backend.h"

namespace {

using fake_desktop::pump_until;

constexpr int32_t icon_window = -3;
const std::string zhong = "\xD6\xD0";                 // 中, two bytes
const std::string four_byte = "\x81\x30\x81\x30";     // a four-byte character

// An icon file of two 32-bit entries: 1 x 1 opaque red, then 2 x 1 with a
// half-transparent green and an opaque blue pixel.
std::string two_entry_icon() {
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto dib = [&](int width, std::vector<uint32_t> bgra) {
        std::string bytes = le32(40) + le32(width) + le32(2) + std::string("\x01\x00\x20\x00", 4) + le32(0) +
                            le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
        for (uint32_t p : bgra) bytes += le32(p);
        bytes += le32(0);  // the mask row
        return bytes;
    };
    std::string first = dib(1, {0xFFFF0000});
    std::string second = dib(2, {0x8000FF00, 0xFF0000FF});
    auto entry = [&](int width, const std::string& image, uint32_t offset) {
        return std::string{static_cast<char>(width), 1, 0, 0, 1, 0, 32, 0} + le32(image.size()) + le32(offset);
    };
    std::string header("\x00\x00\x01\x00\x02\x00", 6);
    uint32_t first_at = 6 + 32;
    return header + entry(1, first, first_at) + entry(2, second, first_at + first.size()) + first + second;
}

// ---- Cuts at character boundaries ----

enum class Field { Tip, BalloonTitle, BalloonText };

struct CutCase {
    const char* name;
    Field field;
    std::string text;
    size_t kept_bytes;
};

// Cases print their names in test listings (instead of their raw bytes).
void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class TrayCuts : public testing::TestWithParam<CutCase> {};

TEST_P(TrayCuts, KeepWholeCharactersWithinTheField) {
    const CutCase& c = GetParam();
    TrayIcon tray(nullptr);
    tray.add(icon_window, {}, c.field == Field::Tip ? c.text : "tip");
    if (c.field == Field::Tip) tray.set_tip(c.text);
    if (c.field == Field::BalloonTitle) tray.show_balloon(c.text, "text");
    if (c.field == Field::BalloonText) tray.show_balloon("title", c.text);
    const TrayIconData& data = tray.data();
    const std::string& stored =
        c.field == Field::Tip ? data.tip : c.field == Field::BalloonTitle ? data.balloon_title : data.balloon_text;
    EXPECT_EQ(stored, c.text.substr(0, c.kept_bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrayCuts,
    testing::Values(CutCase{"Tip127Whole", Field::Tip, std::string(127, 'a'), 127},
                    CutCase{"Tip128KeepsFirst127", Field::Tip, std::string(128, 'a'), 127},
                    CutCase{"TipDoubleByteAcrossTheEnd", Field::Tip, std::string(126, 'a') + zhong, 126},
                    CutCase{"TipDoubleByteEndingAt127", Field::Tip, std::string(125, 'a') + zhong, 127},
                    CutCase{"TipFourByteAcrossTheEnd", Field::Tip, std::string(125, 'a') + four_byte, 125},
                    CutCase{"Title63Whole", Field::BalloonTitle, std::string(63, 't'), 63},
                    CutCase{"Title64KeepsFirst63", Field::BalloonTitle, std::string(64, 't'), 63},
                    CutCase{"TitleDoubleByteAcrossTheEnd", Field::BalloonTitle, std::string(62, 't') + zhong, 62},
                    CutCase{"Text255Whole", Field::BalloonText, std::string(255, 'x'), 255},
                    CutCase{"Text256KeepsFirst255", Field::BalloonText, std::string(256, 'x'), 255},
                    CutCase{"TextDoubleByteAcrossTheEnd", Field::BalloonText, std::string(254, 'x') + zhong, 254},
                    CutCase{"TextAllDoubleByte", Field::BalloonText, [] {
                                std::string s;
                                for (int i = 0; i < 130; ++i) s += zhong;
                                return s;
                            }(), 254}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// ---- Routing through the owner window ----

struct RouteCase {
    const char* name;
    int32_t window;
    uint32_t message;  // 0: the taskbar-created message
    int32_t lparam;
    std::optional<int32_t> result;
    std::vector<TrayEvent> events;
};

void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.name; }

class TrayRouting : public testing::TestWithParam<RouteCase> {};

TEST_P(TrayRouting, MessagesReachTheEventProcedure) {
    const RouteCase& c = GetParam();
    TrayIcon tray(nullptr);
    tray.init();
    tray.add(icon_window, {}, "tip");
    std::vector<TrayEvent> events;
    tray.attach_window([&](TrayEvent event) { events.push_back(event); });
    uint32_t message = c.message ? c.message : tray.taskbar_created_message();
    EXPECT_EQ(tray.tray_window_proc(c.window, message, tray_icon_id, c.lparam), c.result);
    EXPECT_EQ(events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrayRouting,
    testing::Values(
        RouteCase{"CallbackIsConsumed", icon_window, tray_callback_message, 514, 0, {TrayEvent::LeftButtonUp}},
        RouteCase{"TaskbarCreatedIsConsumed", icon_window, 0, 0, 0, {TrayEvent::TaskbarCreated}},
        RouteCase{"DestroyIsReportedAndPassedOn", icon_window, 2, 0, std::nullopt, {TrayEvent::WindowDestroyed}},
        RouteCase{"OtherMessagesPassOn", icon_window, 512, 0, std::nullopt, {}},
        RouteCase{"OtherWindowsPassOn", -4, tray_callback_message, 514, std::nullopt, {}}),
    [](const testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

TEST(TrayIcon, WithoutAnEventProcedureTheCallbackPassesOn) {
    TrayIcon tray(nullptr);
    tray.add(icon_window, {}, "tip");
    tray.attach_window();
    EXPECT_EQ(tray.tray_window_proc(icon_window, tray_callback_message, 1, 514), std::nullopt);
}

TEST(TrayIcon, AttachBeforeAddDoesNothing) {
    TrayIcon tray(nullptr);
    int calls = 0;
    tray.attach_window([&](TrayEvent) { ++calls; });
    tray.add(icon_window, {}, "tip");
    EXPECT_EQ(tray.tray_window_proc(icon_window, tray_callback_message, 1, 514), std::nullopt);
    EXPECT_EQ(calls, 0);
}

TEST(TrayIcon, AnInvalidWindowIsRefusedAndChangesNothing) {
    TrayIcon tray(nullptr);
    TrayWindowLink link;
    link.is_window = [](int32_t window) { return window == icon_window; };
    tray.set_window_link(link);
    EXPECT_FALSE(tray.add(-9, {}, "tip"));
    EXPECT_EQ(tray.data().window, 0);
    EXPECT_EQ(tray.data().tip, "");
}

// ---- Icon bytes ----

TEST(TrayIcon, IconFromBytesReadsTheEntryAtItsIndex) {
    TrayIcon tray(nullptr);
    std::string bytes = two_entry_icon();
    int width = -1, height = -1;
    platform::IconPixmap icon = tray.icon_from_bytes(bytes, 1, width, height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(icon, (platform::IconPixmap{2, 1, {0x8000FF00, 0xFF0000FF}}));
    EXPECT_EQ(tray.icon_from_bytes(bytes, 0, width, height), (platform::IconPixmap{1, 1, {0xFFFF0000}}));
}

TEST(TrayIcon, IconOfSidePicksTheEntryOfThatSizeElseTheFirst) {
    std::string bytes = two_entry_icon();
    EXPECT_EQ(platform::icon_of_side(bytes, 2).width, 2);
    EXPECT_EQ(platform::icon_of_side(bytes, 32).width, 1);
    EXPECT_TRUE(platform::icon_of_side("junk", 32).empty());
}

struct BadIconCase {
    const char* name;
    std::string bytes;
    int index;
};

void PrintTo(const BadIconCase& c, std::ostream* out) { *out << c.name; }

class TrayBadIcons : public testing::TestWithParam<BadIconCase> {};

TEST_P(TrayBadIcons, AreRefusedWithoutReadingPastTheEnd) {
    TrayIcon tray(nullptr);
    int width = -1, height = -1;
    EXPECT_TRUE(tray.icon_from_bytes(GetParam().bytes, GetParam().index, width, height).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrayBadIcons,
    testing::Values(BadIconCase{"IndexBeyondTheEntries", two_entry_icon(), 2},
                    BadIconCase{"NegativeIndex", two_entry_icon(), -1},
                    BadIconCase{"Empty", "", 0},
                    BadIconCase{"DirectoryCutShort", two_entry_icon().substr(0, 30), 1},
                    BadIconCase{"ImageCutShort", two_entry_icon().substr(0, two_entry_icon().size() - 3), 1},
                    BadIconCase{"ImageOffsetPastTheEnd",
                                [] {
                                    std::string b = two_entry_icon();
                                    b[22 + 15] = '\x7F';
                                    return b;
                                }(),
                                1}),
    [](const testing::TestParamInfo<BadIconCase>& info) { return info.param.name; });

TEST(TrayIcon, SetIconWithBadBytesKeepsTheOldIcon) {
    TrayIcon tray(nullptr);
    tray.add(icon_window, {}, "tip");
    EXPECT_FALSE(tray.set_icon("not an icon"));
    EXPECT_EQ(tray.data().icon, program_icon());
}

// ---- No bus at all ----

TEST(TrayIcon, WithoutABusEveryOperationReportsFalse) {
    TrayIcon tray(platform::DesktopBus::connect("unix:path=/nonexistent/player/bus"));
    tray.init();
    EXPECT_FALSE(tray.add(icon_window, {}, "tip"));
    tray.attach_window([](TrayEvent) {});
    EXPECT_FALSE(tray.set_tip("tip"));
    EXPECT_FALSE(tray.show_balloon("title", "text", BalloonIcon::Information));
    EXPECT_FALSE(tray.set_icon(two_entry_icon()));
    EXPECT_FALSE(tray.is_shown());
    EXPECT_FALSE(tray.remove());
    EXPECT_EQ(tray.find_tray_toolbar(), 0);
    EXPECT_EQ(tray.find_overflow_toolbar(), 0);
}

// ---- On a private session bus ----

struct TrayOnBus : testing::Test {
    fake_desktop::PrivateBus daemon;
    std::shared_ptr<platform::DesktopBus> bus = platform::DesktopBus::connect(daemon.address());
    TrayIcon tray{bus};
    std::vector<TrayEvent> events;

    void SetUp() override {
        ASSERT_TRUE(bus);
        tray.init();
    }
    // Adds the icon and serves the bus until a host shows it.
    void add_and_attach() {
        EXPECT_TRUE(tray.add(icon_window, {}, "Doumi music"));
        tray.attach_window([this](TrayEvent event) { events.push_back(event); });
        EXPECT_TRUE(pump_until(bus.get(), [&] { return tray.is_shown(); }));
    }
};

TEST_F(TrayOnBus, AddRegistersTheIconWithItsTipAndPicture) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    EXPECT_TRUE(tray.add(icon_window, {}, "\xB6\xAB music"));  // 东
    ASSERT_TRUE(pump_until(bus.get(), [&] { return tray.is_shown(); }));
    ASSERT_EQ(desktop.observed().registered_items.size(), 1u);
    desktop.read_item();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().item.read; }));
    EXPECT_EQ(desktop.observed().item.tooltip_title, "\xE4\xB8\x9C music");
    EXPECT_EQ(desktop.observed().item.icon_width, program_icon().width);

    EXPECT_TRUE(tray.set_tip("playing"));
    EXPECT_TRUE(tray.set_icon(two_entry_icon()));
    desktop.read_item();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().item.title == "playing"; }));
    EXPECT_EQ(desktop.observed().item.icon_bytes, (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x00}));
}

// Hosts that draw menus themselves read the menu given before add, and its
// later changes; their clicks reach the menu listener.
TEST_F(TrayOnBus, TheMenuReachesHostsAndTheirClicksComeBack) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    std::vector<int32_t> chosen;
    tray.set_menu({{.id = 1, .label = "播放"}, {.id = 7, .label = "退出"}});
    tray.set_menu_listener([&](int32_t id) { chosen.push_back(id); });
    add_and_attach();
    desktop.read_menu();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().menu.read; }));
    ASSERT_EQ(desktop.observed().menu.items.size(), 2u);
    EXPECT_EQ(desktop.observed().menu.items[1].label, "退出");

    tray.set_menu({{.id = 1, .label = "暂停"}, {.id = 7, .label = "退出"}});
    ASSERT_TRUE(pump_until(bus.get(), [&] { return !desktop.observed().layout_updates.empty(); }));
    desktop.read_menu();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().menu.items.at(0).label == "暂停"; }));
    desktop.click_menu(7);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, std::vector<int32_t>{7});
    EXPECT_TRUE(events.empty());  // no right click made of it
}

TEST_F(TrayOnBus, BalloonsArriveWithTheirTextsAndReplaceEachOther) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    add_and_attach();
    EXPECT_TRUE(tray.show_balloon("\xC7\xE5\xBF\xD5\xB7\xD6\xD7\xE9\xA3\xA1", "text", BalloonIcon::Error));  // 清空分组！
    EXPECT_TRUE(tray.show_balloon("OK", "done", BalloonIcon::Information));
    auto notifications = desktop.observed().notifications;
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[0].summary, "\xE6\xB8\x85\xE7\xA9\xBA\xE5\x88\x86\xE7\xBB\x84\xEF\xBC\x81");
    EXPECT_EQ(notifications[0].body, "text");
    EXPECT_EQ(notifications[0].icon, "dialog-error");
    EXPECT_EQ(notifications[0].timeout_ms, 10000);
    EXPECT_EQ(notifications[0].replaces_id, 0u);
    EXPECT_EQ(notifications[1].icon, "dialog-information");
    EXPECT_EQ(notifications[1].replaces_id, 1u);
}

TEST_F(TrayOnBus, TipChangesDoNotShowTheLastBalloonAgainAndIconChangesKeepBalloons) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    add_and_attach();
    ASSERT_TRUE(tray.show_balloon("title", "text"));
    EXPECT_TRUE(tray.set_tip("next song"));
    EXPECT_TRUE(tray.set_icon(two_entry_icon()));
    EXPECT_EQ(desktop.observed().notifications.size(), 1u);
    EXPECT_TRUE(tray.show_balloon("again", "text"));
    EXPECT_EQ(desktop.observed().notifications.size(), 2u);
}

TEST_F(TrayOnBus, ClicksArriveAsMouseEventsOfTheCallback) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    add_and_attach();
    desktop.click_item("Activate", 10, 20);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<TrayEvent>{TrayEvent::LeftButtonDown, TrayEvent::LeftButtonUp}));
    desktop.click_item("ContextMenu", 1200, 1060);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return events.size() == 4; }));
    EXPECT_EQ(events[3], TrayEvent::RightButtonUp);
    EXPECT_EQ(tray.last_event_position(), std::make_pair(1200, 1060));
}

TEST_F(TrayOnBus, EventsArePostedThroughTheWindowLink) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    std::vector<std::array<int64_t, 4>> posted;
    TrayWindowLink link;
    link.post_message = [&](int32_t window, uint32_t message, int32_t wparam, int32_t lparam) {
        posted.push_back({window, message, wparam, lparam});
    };
    tray.set_window_link(link);
    add_and_attach();
    desktop.click_item("SecondaryActivate", 0, 0);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return posted.size() == 2; }));
    EXPECT_EQ(posted[1], (std::array<int64_t, 4>{icon_window, tray_callback_message, tray_icon_id, 520}));
    EXPECT_TRUE(events.empty());  // the window's procedure delivers them
}

TEST_F(TrayOnBus, WatcherRestartReRegistersAndReportsTaskbarCreated) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    add_and_attach();
    desktop.restart_watcher();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return !events.empty() && tray.is_shown(); }));
    EXPECT_EQ(events, std::vector<TrayEvent>{TrayEvent::TaskbarCreated});
    EXPECT_EQ(desktop.observed().registered_items.size(), 1u);
}

TEST_F(TrayOnBus, WithoutAHostTheIconIsNotShownAndAHostArrivingIsReported) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {.host = false});
    std::vector<bool> shown;
    tray.set_shown_listener([&](bool now) { shown.push_back(now); });
    EXPECT_TRUE(tray.add(icon_window, {}, "tip"));
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().registered_items.size() == 1; }));
    EXPECT_FALSE(tray.is_shown());
    desktop.set_host(true);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return tray.is_shown(); }));
    desktop.set_host(false);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return !tray.is_shown(); }));
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST_F(TrayOnBus, BalloonClicksAndTimeOutsComeBack) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    add_and_attach();
    ASSERT_TRUE(tray.show_balloon("title", "text"));
    desktop.click_notification(1);
    desktop.end_notification(1, 1);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<TrayEvent>{TrayEvent::BalloonUserClick, TrayEvent::BalloonTimeout}));
}

TEST_F(TrayOnBus, RemoveTakesTheIconAndItsBalloonAway) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    add_and_attach();
    ASSERT_TRUE(tray.show_balloon("title", "text"));
    EXPECT_TRUE(tray.remove());
    EXPECT_FALSE(tray.is_shown());
    EXPECT_TRUE(tray.data().balloon_text.empty());
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().closed_by_call.size() == 1; }));
    EXPECT_EQ(tray.tray_window_proc(icon_window, tray_callback_message, 1, 514), std::nullopt);
    EXPECT_FALSE(tray.set_tip("after"));
    EXPECT_FALSE(tray.show_balloon("after", "text"));
}

TEST_F(TrayOnBus, ACloneDrivesTheSameIconWithItsOwnData) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    add_and_attach();
    TrayIcon copy = tray.clone();
    EXPECT_TRUE(copy.set_tip("from the copy"));
    EXPECT_EQ(tray.data().tip, "Doumi music");
    EXPECT_TRUE(tray.is_shown());
}

// The whole road: the host's click, the window system's queue, the owner
// window's procedure, the event procedure.
TEST_F(TrayOnBus, EventsTravelThroughTheWindowSystem) {
    ASSERT_TRUE(platform::start_window_system(std::make_unique<platform::HeadlessBackend>()));
    ASSERT_TRUE(platform::serve_on_window_loop(bus));
    platform::WindowClass window_class;
    window_class.name = "tray-owner";
    platform::register_class(window_class);
    platform::WindowSpec window_spec;
    window_spec.class_name = "tray-owner";
    platform::WindowId owner = platform::create_window(window_spec);
    platform::set_window_proc(owner, [&](platform::WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
        if (auto result = tray.tray_window_proc(w, m, static_cast<int32_t>(wp), static_cast<int32_t>(lp))) return *result;
        return platform::default_window_proc(w, m, wp, lp);
    });
    tray.set_window_link(window_system_tray_link());
    tray.init();
    EXPECT_NE(tray.taskbar_created_message(), 0u);

    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    EXPECT_FALSE(tray.add(-999, {}, "tip"));  // no such window
    EXPECT_TRUE(tray.add(owner, {}, "tip"));
    tray.attach_window([this](TrayEvent event) { events.push_back(event); });
    ASSERT_TRUE(fake_desktop::run_window_loop_until([&] { return tray.is_shown(); }));
    desktop.click_item("ContextMenu", 1, 2);
    EXPECT_TRUE(fake_desktop::run_window_loop_until([&] { return events.size() == 2; }));
    desktop.restart_watcher();
    EXPECT_TRUE(fake_desktop::run_window_loop_until([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<TrayEvent>{TrayEvent::RightButtonDown, TrayEvent::RightButtonUp,
                                              TrayEvent::TaskbarCreated}));
    platform::destroy_window(owner);
    EXPECT_EQ(events.back(), TrayEvent::WindowDestroyed);

    platform::stop_serving_on_window_loop(bus);
    platform::stop_window_system();
}

}  // namespace
