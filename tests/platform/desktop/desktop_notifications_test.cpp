#include "platform/desktop/desktop_notifications.h"

#include <gtest/gtest.h>

#include "platform/desktop/fake_desktop.h"

namespace {

using fake_desktop::pump_until;

struct NotificationsFixture : testing::Test {
    fake_desktop::PrivateBus daemon;
    std::shared_ptr<platform::DesktopBus> bus = platform::DesktopBus::connect(daemon.address());
};

TEST_F(NotificationsFixture, NotifyReturnsTheServersIdAndReportsTheEnd) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::DesktopNotifications notifications(bus);
    std::vector<std::pair<uint32_t, platform::NotificationEnd>> ended;
    notifications.on_closed = [&](uint32_t id, platform::NotificationEnd end) { ended.emplace_back(id, end); };
    uint32_t id = notifications.notify({.app_name = "player", .summary = "title", .body = "text", .timeout_ms = 10000});
    EXPECT_EQ(id, 1u);
    desktop.end_notification(id, 2);
    desktop.end_notification(id, 99);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return ended.size() == 2; }));
    EXPECT_EQ(ended[0], std::make_pair(1u, platform::NotificationEnd::Dismissed));
    EXPECT_EQ(ended[1].second, platform::NotificationEnd::Undefined);
}

TEST_F(NotificationsFixture, WithoutAServerNothingIsShown) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {.notifications = false});
    platform::DesktopNotifications notifications(bus);
    EXPECT_EQ(notifications.notify({.summary = "title"}), 0u);
    platform::DesktopNotifications without_bus(nullptr);
    EXPECT_EQ(without_bus.notify({.summary = "title"}), 0u);
}

// A signal read while waiting for an answer sits inside the connection; a
// loop that only watches the descriptor must be woken for it.
TEST_F(NotificationsFixture, MessagesReadDuringACallWakeTheLoop) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {.click_while_notifying = true});
    platform::DesktopNotifications notifications(bus);
    std::vector<uint32_t> clicked;
    notifications.on_clicked = [&](uint32_t id) { clicked.push_back(id); };
    int wakeups = 0;
    bus->set_wakeup([&] { ++wakeups; });
    uint32_t id = notifications.notify({.summary = "title"});
    EXPECT_EQ(wakeups, 1);
    bus->process();
    EXPECT_EQ(clicked, std::vector<uint32_t>{id});
}

}  // namespace
