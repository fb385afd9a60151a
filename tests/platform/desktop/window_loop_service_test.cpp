#include "platform/desktop/window_loop_service.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/desktop/fake_desktop.h"
#include "platform/desktop/status_notifier_item.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

namespace {

TEST(WindowLoopService, TheWindowLoopServesTheBus) {
    fake_desktop::PrivateBus daemon;
    auto bus = platform::DesktopBus::connect(daemon.address());
    ASSERT_TRUE(bus);
    EXPECT_FALSE(platform::serve_on_window_loop(bus));  // no window system yet
    ASSERT_TRUE(platform::start_window_system(std::make_unique<platform::HeadlessBackend>()));
    ASSERT_TRUE(platform::serve_on_window_loop(bus));

    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    std::vector<platform::ItemAction> actions;
    item.on_request = [&](const platform::ItemRequest& request) { actions.push_back(request.action); };
    ASSERT_TRUE(item.show("t", {}));
    ASSERT_TRUE(fake_desktop::run_window_loop_until([&] { return item.is_shown(); }));
    desktop.click_item("ContextMenu", 5, 6);
    desktop.click_item("Activate", 5, 6);
    EXPECT_TRUE(fake_desktop::run_window_loop_until([&] { return actions.size() == 2; }));

    platform::stop_serving_on_window_loop(bus);
    platform::stop_window_system();
}

// Nothing comes in on the connection: only its wake-up descriptor gets the
// task run, no sooner than asked.
TEST(WindowLoopService, ADelayedTaskRunsWhenDueWithoutInput) {
    fake_desktop::PrivateBus daemon;
    auto bus = platform::DesktopBus::connect(daemon.address());
    ASSERT_TRUE(bus);
    ASSERT_TRUE(platform::start_window_system(std::make_unique<platform::HeadlessBackend>()));
    ASSERT_TRUE(platform::serve_on_window_loop(bus));

    auto owner = std::make_shared<int>(0);
    constexpr int delay_ms = 200;
    const int64_t asked_ms = platform::monotonic_ms();
    int64_t ran_ms = 0;
    bus->defer(owner, [&] { ran_ms = platform::monotonic_ms(); }, delay_ms);
    EXPECT_TRUE(fake_desktop::run_window_loop_until([&] { return ran_ms != 0; }));
    EXPECT_GE(ran_ms - asked_ms, delay_ms);

    platform::stop_serving_on_window_loop(bus);
    platform::stop_window_system();
}

}  // namespace
