#include "platform/desktop/status_notifier_item.h"

#include <gtest/gtest.h>

#include "platform/desktop/fake_desktop.h"

namespace {

using fake_desktop::pump_until;

struct ItemFixture : testing::Test {
    fake_desktop::PrivateBus daemon;
    std::shared_ptr<platform::DesktopBus> bus = platform::DesktopBus::connect(daemon.address());
};

platform::IconPixmap two_pixels() { return {2, 1, {0x80102030, 0xFFA0B0C0}}; }

TEST_F(ItemFixture, RegistersAndServesItsProperties) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    ASSERT_TRUE(item.show("Doumi music", two_pixels()));
    EXPECT_TRUE(item.is_shown());
    ASSERT_EQ(desktop.observed().registered_items.size(), 1u);
    EXPECT_EQ(desktop.observed().registered_items[0].rfind("org.kde.StatusNotifierItem-", 0), 0u);

    desktop.read_item();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().item.read; }));
    auto properties = desktop.observed().item;
    EXPECT_EQ(properties.id, "player");
    EXPECT_EQ(properties.title, "Doumi music");
    EXPECT_EQ(properties.tooltip_title, "Doumi music");
    EXPECT_EQ(properties.status, "Active");
    EXPECT_EQ(properties.icon_width, 2);
    EXPECT_EQ(properties.icon_height, 1);
    // ARGB in network byte order.
    std::vector<uint8_t> expected{0x80, 0x10, 0x20, 0x30, 0xFF, 0xA0, 0xB0, 0xC0};
    EXPECT_EQ(properties.icon_bytes, expected);
}

TEST_F(ItemFixture, HostClicksArriveWithTheirPosition) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    std::vector<platform::ItemRequest> requests;
    item.on_request = [&](const platform::ItemRequest& request) { requests.push_back(request); };
    ASSERT_TRUE(item.show("t", {}));
    desktop.click_item("ContextMenu", 640, 1050);
    desktop.click_item("Activate", 3, 4);
    desktop.scroll_item(-120);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return requests.size() == 3; }));
    EXPECT_EQ(requests[0].action, platform::ItemAction::ContextMenu);
    EXPECT_EQ(requests[0].x, 640);
    EXPECT_EQ(requests[0].y, 1050);
    EXPECT_EQ(requests[1].action, platform::ItemAction::Activate);
    EXPECT_EQ(requests[2].action, platform::ItemAction::Scroll);
    EXPECT_EQ(requests[2].delta, -120);
}

TEST_F(ItemFixture, WithoutAWatcherItWaitsAndRegistersWhenOneAppears) {
    auto desktop = std::make_unique<fake_desktop::FakeDesktop>(daemon.address(), fake_desktop::DesktopOptions{.watcher = false});
    platform::StatusNotifierItem item(bus, "player");
    int appeared = 0;
    std::vector<bool> shown;
    item.on_watcher_appeared = [&] { ++appeared; };
    item.on_shown_changed = [&](bool now) { shown.push_back(now); };
    EXPECT_FALSE(item.show("t", {}));
    EXPECT_TRUE(item.is_published());
    // Lets the owner match reach the daemon before the watcher comes.
    bus->process();
    desktop.reset();
    desktop = std::make_unique<fake_desktop::FakeDesktop>(daemon.address(), fake_desktop::DesktopOptions{});
    ASSERT_TRUE(pump_until(bus.get(), [&] { return item.is_shown(); }));
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(shown, std::vector<bool>{true});
}

TEST_F(ItemFixture, FollowsTheWatcherRestartingAndHostsComingAndGoing) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    int appeared = 0;
    item.on_watcher_appeared = [&] { ++appeared; };
    ASSERT_TRUE(item.show("t", {}));

    desktop.restart_watcher();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return appeared == 1 && item.is_shown(); }));
    EXPECT_EQ(desktop.observed().registered_items.size(), 1u);

    desktop.set_host(false);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return !item.is_shown(); }));
    desktop.set_host(true);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return item.is_shown(); }));
}

TEST_F(ItemFixture, AWatcherWithoutHostMeansNotShown) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {.host = false});
    platform::StatusNotifierItem item(bus, "player");
    EXPECT_FALSE(item.show("t", {}));
    EXPECT_EQ(desktop.observed().registered_items.size(), 1u);
    EXPECT_FALSE(item.set_title("u"));
    EXPECT_EQ(item.title(), "u");
}

TEST_F(ItemFixture, HideGivesUpTheNameAndTheShownState) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    ASSERT_TRUE(item.show("t", {}));
    EXPECT_TRUE(item.hide());
    EXPECT_FALSE(item.is_shown());
    EXPECT_FALSE(item.hide());
    EXPECT_FALSE(item.set_icon(two_pixels()));
}

TEST_F(ItemFixture, LosingTheBusIsReportedAsNotShown) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    std::vector<bool> shown;
    item.on_shown_changed = [&](bool now) { shown.push_back(now); };
    ASSERT_TRUE(item.show("t", {}));
    daemon.stop();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return shown == std::vector<bool>{true, false}; }));
    EXPECT_FALSE(item.is_shown());
}

// A right click may open a menu whose loop serves the bus again.
TEST_F(ItemFixture, CallbacksMayServeTheBusFromANestedLoop) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    std::vector<platform::ItemAction> actions;
    bool nested_ok = true;
    item.on_request = [&](const platform::ItemRequest& request) {
        actions.push_back(request.action);
        if (actions.size() == 1) {
            desktop.click_item("Activate", 0, 0);
            nested_ok = pump_until(bus.get(), [&] { return actions.size() == 2; });
        }
    };
    ASSERT_TRUE(item.show("t", {}));
    desktop.click_item("ContextMenu", 0, 0);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return actions.size() == 2; }));
    EXPECT_TRUE(nested_ok);
    EXPECT_EQ(actions, (std::vector<platform::ItemAction>{platform::ItemAction::ContextMenu, platform::ItemAction::Activate}));
}

TEST(StatusNotifierItem, WithoutABusNothingShows) {
    platform::StatusNotifierItem item(nullptr, "player");
    EXPECT_FALSE(item.show("t", {}));
    EXPECT_FALSE(item.is_shown());
    EXPECT_FALSE(item.hide());
}

}  // namespace
