// The process's session-bus connection is served by the window loop once the
// window system runs: a tray host's click reaches the item with nothing more
// done by the program.
#include "platform/desktop/desktop_bus.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop/fake_desktop.h"
#include "platform/desktop/status_notifier_item.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

namespace {

// 0 when a host's Activate reached an item on session_bus(). Run in a process
// of its own: session_bus() opens its connection once per process.
int click_reaches_item_on_session_bus(bool opened_before_window_system) {
    fake_desktop::PrivateBus daemon;
    if (daemon.address().empty()) return 2;
    setenv("DBUS_SESSION_BUS_ADDRESS", daemon.address().c_str(), 1);
    if (opened_before_window_system && !platform::session_bus()) return 3;
    if (!platform::start_window_system(std::make_unique<platform::HeadlessBackend>())) return 4;
    bool clicked = false;
    {
        fake_desktop::FakeDesktop desktop(daemon.address(), {});
        platform::StatusNotifierItem item(platform::session_bus(), "player");
        item.on_request = [&](const platform::ItemRequest&) { clicked = true; };
        if (item.show("t", {}) && fake_desktop::run_window_loop_until([&] { return item.is_shown(); })) {
            desktop.click_item("Activate", 1, 2);
            fake_desktop::run_window_loop_until([&] { return clicked; });
        }
    }
    platform::stop_window_system();
    return clicked ? 0 : 1;
}

TEST(SessionBus, TheRunningWindowLoopServesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool opened_before : {false, true}) {
        SCOPED_TRACE(opened_before ? "opened before the window system" : "opened while it runs");
        EXPECT_EXIT(std::_Exit(click_reaches_item_on_session_bus(opened_before)), testing::ExitedWithCode(0), "");
    }
}

}  // namespace
