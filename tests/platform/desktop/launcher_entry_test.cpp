#include "platform/desktop/launcher_entry.h"

#include <gtest/gtest.h>

#include "platform/desktop/fake_desktop.h"

namespace {

TEST(LauncherEntry, UpdateSignalCarriesTheState) {
    fake_desktop::PrivateBus daemon;
    auto bus = platform::DesktopBus::connect(daemon.address());
    ASSERT_TRUE(bus);
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::LauncherEntry entry(bus, "application://player.desktop");
    ASSERT_TRUE(entry.publish());
    ASSERT_TRUE(fake_desktop::pump_until(bus.get(), [&] {
        // The dock's match may land after the first signal: send until one arrives.
        entry.update({0.25, true, false});
        return !desktop.observed().launcher_updates.empty();
    }));
    auto update = desktop.observed().launcher_updates.back();
    EXPECT_EQ(update.app_uri, "application://player.desktop");
    EXPECT_DOUBLE_EQ(update.progress, 0.25);
    EXPECT_EQ(update.progress_visible, 1);
    EXPECT_EQ(update.urgent, 0);
}

TEST(LauncherEntry, TwoEntriesShareOneConnection) {
    fake_desktop::PrivateBus daemon;
    auto bus = platform::DesktopBus::connect(daemon.address());
    ASSERT_TRUE(bus);
    platform::LauncherEntry first(bus, "application://player.desktop");
    platform::LauncherEntry second(bus, "application://player.desktop");
    EXPECT_TRUE(first.publish());
    EXPECT_TRUE(second.publish());
}

TEST(LauncherEntry, WithoutABusNothingIsSent) {
    platform::LauncherEntry entry(nullptr, "application://player.desktop");
    EXPECT_FALSE(entry.publish());
    EXPECT_FALSE(entry.update({0.5, true, false}));
}

}  // namespace
