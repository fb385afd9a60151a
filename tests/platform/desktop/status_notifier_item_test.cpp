#include "platform/desktop/status_notifier_item.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/desktop/fake_desktop.h"
#include "platform/desktop/window_loop_service.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

namespace {

using fake_desktop::pump_until;

struct ItemFixture : testing::Test {
    fake_desktop::PrivateBus daemon;
    std::shared_ptr<platform::DesktopBus> bus = platform::DesktopBus::connect(daemon.address());

    // Shows the item and serves the bus until a host shows it.
    bool show_and_wait(platform::StatusNotifierItem& item, std::string_view title = "t",
                       platform::IconPixmap icon = {}) {
        return item.show(title, std::move(icon)) && pump_until(bus.get(), [&] { return item.is_shown(); });
    }
    // Returns once the watcher took everything this connection sent before,
    // and this connection handled what came in before that.
    void round_trip_to_watcher() {
        for (int twice = 0; twice < 2; ++twice) {
            sd_bus_call_method(bus->raw(), "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                               "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr, "");
            bus->process();
        }
    }
};

platform::IconPixmap two_pixels() { return {2, 1, {0x80102030, 0xFFA0B0C0}}; }

TEST_F(ItemFixture, RegistersAndServesItsProperties) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    ASSERT_TRUE(show_and_wait(item, "Doumi music", two_pixels()));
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
    ASSERT_TRUE(show_and_wait(item));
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

// The watcher may come before or after the item's match, name request and
// registration reach the bus: the item comes up either way.
TEST_F(ItemFixture, WithoutAWatcherItWaitsAndRegistersWhenOneAppears) {
    for (bool served_first : {true, false}) {
        SCOPED_TRACE(served_first ? "the watcher comes after the item's calls were served" : "it comes at once");
        auto desktop = std::make_unique<fake_desktop::FakeDesktop>(daemon.address(),
                                                                   fake_desktop::DesktopOptions{.watcher = false});
        platform::StatusNotifierItem item(bus, "player");
        int appeared = 0;
        std::vector<bool> shown;
        item.on_watcher_appeared = [&] { ++appeared; };
        item.on_shown_changed = [&](bool now) { shown.push_back(now); };
        EXPECT_TRUE(item.show("t", {}));
        EXPECT_TRUE(item.is_published());
        EXPECT_FALSE(item.is_shown());
        // No watcher yet: the daemon answers, after the item's calls.
        if (served_first) round_trip_to_watcher();
        desktop.reset();
        desktop = std::make_unique<fake_desktop::FakeDesktop>(daemon.address(), fake_desktop::DesktopOptions{});
        ASSERT_TRUE(pump_until(bus.get(), [&] { return item.is_shown(); }));
        // Only a watcher that came after the item's registration was turned
        // away counts as appearing.
        if (served_first) {
            EXPECT_EQ(appeared, 1);
        }
        EXPECT_EQ(shown, std::vector<bool>{true});
        item.hide();
    }
}

TEST_F(ItemFixture, FollowsTheWatcherRestartingAndHostsComingAndGoing) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    int appeared = 0;
    item.on_watcher_appeared = [&] { ++appeared; };
    ASSERT_TRUE(show_and_wait(item));
    EXPECT_EQ(appeared, 0);  // the watcher was there all along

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
    std::vector<bool> shown;
    item.on_shown_changed = [&](bool now) { shown.push_back(now); };
    EXPECT_TRUE(item.show("t", {}));
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().registered_items.size() == 1; }));
    round_trip_to_watcher();  // the watcher's answer on the host is in
    EXPECT_FALSE(item.is_shown());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(item.set_title("u"));
    EXPECT_EQ(item.title(), "u");
}

TEST_F(ItemFixture, HideGivesUpTheNameAndTheShownState) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    ASSERT_TRUE(show_and_wait(item));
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
    ASSERT_TRUE(show_and_wait(item));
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
    ASSERT_TRUE(show_and_wait(item));
    desktop.click_item("ContextMenu", 0, 0);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return actions.size() == 2; }));
    EXPECT_TRUE(nested_ok);
    EXPECT_EQ(actions, (std::vector<platform::ItemAction>{platform::ItemAction::ContextMenu, platform::ItemAction::Activate}));
}

// Whatever was under way with the hung watcher must not reach the new one,
// nor call into an item that is gone.
TEST_F(ItemFixture, AHiddenOrDestroyedItemDropsItsRegistrationUnderWay) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "hidden");
        fake_desktop::FakeDesktop desktop(daemon.address(), {.watcher_behaviour = {.answers = false}});
        auto item = std::make_unique<platform::StatusNotifierItem>(bus, "player");
        ASSERT_TRUE(item->show("t", {}));
        ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().unanswered_registrations == 1; }));
        if (destroyed)
            item.reset();
        else
            EXPECT_TRUE(item->hide());
        desktop.restart_watcher();
        desktop.settle();
        round_trip_to_watcher();
        EXPECT_TRUE(desktop.observed().registered_items.empty());
        if (item) {
            EXPECT_FALSE(item->is_shown());
        }
    }
}

// The window loop serves the bus; nothing else calls process(), so the
// time-out of the unanswered call and the delayed retry come due only
// through the bus's wake-up descriptor.
class ItemOnWindowLoop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus);
        ASSERT_TRUE(platform::start_window_system(std::make_unique<platform::HeadlessBackend>()));
        ASSERT_TRUE(platform::serve_on_window_loop(bus));
    }
    void TearDown() override {
        platform::stop_serving_on_window_loop(bus);
        platform::stop_window_system();
    }

    fake_desktop::PrivateBus daemon;
    // A blocking call to a hung watcher would wait this long.
    static constexpr int call_timeout_ms = 120000;
    std::shared_ptr<platform::DesktopBus> bus = platform::DesktopBus::connect(daemon.address(), call_timeout_ms);
};

TEST_F(ItemOnWindowLoop, AHungWatcherLeavesTheLoopAnsweringAndItsSuccessorTakesTheItem) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {.watcher_behaviour = {.answers = false}});
    platform::StatusNotifierItem item(bus, "player");
    int appeared = 0;
    item.on_watcher_appeared = [&] { ++appeared; };
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(item.show("t", {}));
    bool answered = false;
    platform::post_to_ui([&] { answered = true; });
    ASSERT_TRUE(fake_desktop::run_window_loop_until(
        [&] { return answered && desktop.observed().unanswered_registrations == 1; }));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(call_timeout_ms / 2));
    EXPECT_FALSE(item.is_shown());

    // Still no answer: the call times out and the item asks again.
    ASSERT_TRUE(fake_desktop::run_window_loop_until(
        [&] { return desktop.observed().unanswered_registrations == 2; }, 60));

    desktop.restart_watcher();
    ASSERT_TRUE(fake_desktop::run_window_loop_until([&] { return item.is_shown(); }));
    EXPECT_EQ(desktop.observed().registered_items.size(), 1u);
    EXPECT_EQ(appeared, 1);
}

TEST_F(ItemOnWindowLoop, RefusedRegistrationsAreTriedAgainWithTheSameWatcher) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {.watcher_behaviour = {.refusals = 2}});
    platform::StatusNotifierItem item(bus, "player");
    int appeared = 0;
    item.on_watcher_appeared = [&] { ++appeared; };
    EXPECT_TRUE(item.show("t", {}));
    ASSERT_TRUE(fake_desktop::run_window_loop_until([&] { return item.is_shown(); }));
    EXPECT_EQ(desktop.observed().refused_registrations, 2);
    EXPECT_EQ(desktop.observed().registered_items.size(), 1u);
    EXPECT_EQ(appeared, 0);  // the same watcher all along
}

TEST(StatusNotifierItem, WithoutABusNothingShows) {
    platform::StatusNotifierItem item(nullptr, "player");
    EXPECT_FALSE(item.show("t", {}));
    EXPECT_FALSE(item.is_shown());
    EXPECT_FALSE(item.hide());
}

}  // namespace
