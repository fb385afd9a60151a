#include "platform/desktop/dbus_menu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/desktop/fake_desktop.h"
#include "platform/desktop/status_notifier_item.h"

namespace {

using fake_desktop::MenuItem;
using fake_desktop::pump_until;

const std::vector<platform::MenuEntry> three_entries = {
    {.id = 1, .label = "播放"},
    {.id = 2, .separator = true},
    {.id = 3, .label = "退出", .enabled = false},
};

struct MenuFixture : testing::Test {
    fake_desktop::PrivateBus daemon;
    std::shared_ptr<platform::DesktopBus> bus = platform::DesktopBus::connect(daemon.address());

    bool show_and_wait(platform::StatusNotifierItem& item) {
        return item.show("t", {}) && pump_until(bus.get(), [&] { return item.is_shown(); });
    }
    // Runs `calls` on a connection of its own, on another thread, with
    // blocking calls, while this thread serves the program's connection.
    void as_client(const std::function<void(sd_bus* client, const char* program)>& calls) {
        std::atomic<bool> done{false};
        const std::string program = unique_name();
        std::thread client([&] {
            sd_bus* connection = nullptr;
            if (sd_bus_new(&connection) >= 0 && sd_bus_set_address(connection, daemon.address().c_str()) >= 0 &&
                sd_bus_set_bus_client(connection, 1) >= 0 && sd_bus_start(connection) >= 0)
                calls(connection, program.c_str());
            sd_bus_flush_close_unref(connection);
            done = true;
        });
        EXPECT_TRUE(pump_until(bus.get(), [&] { return done.load(); }));
        client.join();
    }
    std::string unique_name() {
        const char* name = "";
        sd_bus_get_unique_name(bus->raw(), &name);
        return name;
    }
};

TEST_F(MenuFixture, HostsFindTheEntriesThroughTheItemsMenuProperty) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    item.menu().set_entries(three_entries);
    ASSERT_TRUE(show_and_wait(item));
    desktop.read_item();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().item.read; }));
    EXPECT_EQ(desktop.observed().item.menu, "/MenuBar");

    desktop.read_menu();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().menu.read; }));
    const fake_desktop::MenuLayout menu = desktop.observed().menu;
    EXPECT_EQ(menu.revision, item.menu().revision());
    EXPECT_EQ(menu.children_display, "submenu");
    const std::vector<MenuItem> expected = {
        {.id = 1, .label = "播放", .enabled = 1, .visible = 1},
        {.id = 2, .type = "separator", .visible = 1},
        {.id = 3, .label = "退出", .enabled = 0, .visible = 1},
    };
    EXPECT_EQ(menu.items, expected);
}

TEST_F(MenuFixture, WithoutEntriesTheItemNamesNoMenu) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    ASSERT_TRUE(show_and_wait(item));
    desktop.read_item();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().item.read; }));
    EXPECT_EQ(desktop.observed().item.menu, "/");
}

TEST_F(MenuFixture, ChangedEntriesAnnounceANewRevisionAndTheNewLayout) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    item.menu().set_entries(three_entries);
    ASSERT_TRUE(show_and_wait(item));
    const uint32_t first = item.menu().revision();
    item.menu().set_entries(three_entries);  // the same: nothing to say
    EXPECT_EQ(item.menu().revision(), first);

    auto changed = three_entries;
    changed[0].label = "暂停";
    item.menu().set_entries(changed);
    EXPECT_EQ(item.menu().revision(), first + 1);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return !desktop.observed().layout_updates.empty(); }));
    EXPECT_EQ(desktop.observed().layout_updates, std::vector<uint32_t>{first + 1});
    desktop.read_menu();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().menu.read; }));
    EXPECT_EQ(desktop.observed().menu.revision, first + 1);
    EXPECT_EQ(desktop.observed().menu.items.at(0).label, "暂停");
}

TEST_F(MenuFixture, OnlyClicksOnEnabledEntriesReachTheProgram) {
    fake_desktop::FakeDesktop desktop(daemon.address(), {});
    platform::StatusNotifierItem item(bus, "player");
    std::vector<int32_t> clicked;
    item.menu().on_clicked = [&](int32_t id) { clicked.push_back(id); };
    item.menu().set_entries(three_entries);
    ASSERT_TRUE(show_and_wait(item));
    desktop.read_menu();
    ASSERT_TRUE(pump_until(bus.get(), [&] { return desktop.observed().menu.read; }));
    // In order on one connection: the last click arrives after the others.
    desktop.click_menu(1, "hovered");
    desktop.click_menu(2);
    desktop.click_menu(3);
    desktop.click_menu(7);
    desktop.click_menu(1);
    ASSERT_TRUE(pump_until(bus.get(), [&] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, std::vector<int32_t>{1});
}

TEST_F(MenuFixture, GroupCallsPropertiesAndPartsOfTheLayout) {
    EXPECT_FALSE(platform::DbusMenu(nullptr).publish());
    platform::DbusMenu menu(bus);
    std::vector<int32_t> clicked;
    menu.on_clicked = [&](int32_t id) { clicked.push_back(id); };
    menu.set_entries(three_entries);
    ASSERT_TRUE(menu.publish());
    const char* path = platform::DbusMenu::object_path;
    const char* interface = "com.canonical.dbusmenu";
    as_client([&](sd_bus* client, const char* program) {
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        auto call = [&](const char* member, const char* types, auto... arguments) {
            sd_bus_message_unref(reply);
            reply = nullptr;
            sd_bus_error_free(&error);
            return sd_bus_call_method(client, program, path, interface, member, &error, &reply, types, arguments...);
        };

        const char* label = "";
        ASSERT_GE(call("GetProperty", "is", 1, "label"), 0);
        sd_bus_message_read(reply, "v", "s", &label);
        EXPECT_STREQ(label, "播放");
        EXPECT_LT(call("GetProperty", "is", 9, "label"), 0);
        EXPECT_TRUE(sd_bus_error_has_name(&error, SD_BUS_ERROR_INVALID_ARGS));
        EXPECT_LT(call("GetProperty", "is", 2, "label"), 0);  // a separator has none

        // Only the asked-for properties, only of known items.
        ASSERT_GE(call("GetGroupProperties", "aias", 2, 3, 9, 1, "enabled"), 0);
        int32_t id = 0, enabled = -1;
        const char* name = "";
        ASSERT_GT(sd_bus_message_enter_container(reply, 'a', "(ia{sv})"), 0);
        ASSERT_GT(sd_bus_message_enter_container(reply, 'r', "ia{sv}"), 0);
        sd_bus_message_read(reply, "i", &id);
        ASSERT_GT(sd_bus_message_enter_container(reply, 'a', "{sv}"), 0);
        ASSERT_GT(sd_bus_message_enter_container(reply, 'e', "sv"), 0);
        sd_bus_message_read(reply, "sv", &name, "b", &enabled);
        EXPECT_EQ(id, 3);
        EXPECT_STREQ(name, "enabled");
        EXPECT_EQ(enabled, 0);
        sd_bus_message_exit_container(reply);
        EXPECT_EQ(sd_bus_message_enter_container(reply, 'e', "sv"), 0) << "a property not asked for";
        sd_bus_message_exit_container(reply);
        sd_bus_message_exit_container(reply);
        EXPECT_EQ(sd_bus_message_enter_container(reply, 'r', "ia{sv}"), 0) << "an unknown item";

        // An item's own layout has no children; the root's at depth 0 neither.
        for (int32_t parent : {1, 0}) {
            ASSERT_GE(call("GetLayout", "iias", parent, 0, 0), 0);
            uint32_t revision = 0;
            sd_bus_message_read(reply, "u", &revision);
            EXPECT_EQ(revision, menu.revision());
            sd_bus_message_enter_container(reply, 'r', "ia{sv}av");
            sd_bus_message_read(reply, "i", &id);
            EXPECT_EQ(id, parent);
            sd_bus_message_skip(reply, "a{sv}");
            sd_bus_message_enter_container(reply, 'a', "v");
            EXPECT_EQ(sd_bus_message_at_end(reply, false), 1) << parent;
        }
        EXPECT_LT(call("GetLayout", "iias", 9, -1, 0), 0);

        int need_update = -1;
        ASSERT_GE(call("AboutToShow", "i", 0), 0);
        sd_bus_message_read(reply, "b", &need_update);
        EXPECT_EQ(need_update, 0);
        ASSERT_GE(call("AboutToShowGroup", "ai", 2, 0, 9), 0);
        const void* ids = nullptr;
        size_t size = 0;
        sd_bus_message_read_array(reply, 'i', &ids, &size);
        EXPECT_EQ(size, 0u);
        sd_bus_message_read_array(reply, 'i', &ids, &size);
        ASSERT_EQ(size, sizeof(int32_t));
        EXPECT_EQ(*static_cast<const int32_t*>(ids), 9);

        ASSERT_GE(call("EventGroup", "a(isvu)", 2, 9, "clicked", "i", 0, 0u, 1, "clicked", "i", 0, 0u), 0);
        sd_bus_message_read_array(reply, 'i', &ids, &size);
        ASSERT_EQ(size, sizeof(int32_t));
        EXPECT_EQ(*static_cast<const int32_t*>(ids), 9);
        EXPECT_LT(call("Event", "isvu", 9, "clicked", "i", 0, 0u), 0);

        uint32_t version = 0;
        sd_bus_error_free(&error);
        ASSERT_GE(sd_bus_get_property_trivial(client, program, path, interface, "Version", &error, 'u', &version), 0);
        EXPECT_EQ(version, 3u);
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
    });
    ASSERT_TRUE(pump_until(bus.get(), [&] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, std::vector<int32_t>{1});
}

}  // namespace
