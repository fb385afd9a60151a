// A menu exported for hosts that draw the menus of tray icons themselves:
// com.canonical.dbusmenu at /MenuBar, a flat list of entries under the root
// (id 0). Hosts read the layout (GetLayout, GetGroupProperties, GetProperty)
// and send clicks back (Event, EventGroup with "clicked"). Changing the
// entries bumps the revision and says LayoutUpdated, so hosts read it again.
// UI thread only; on_clicked runs from DesktopBus::process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/bus_slot.h"
#include "platform/desktop/desktop_bus.h"

namespace platform {

struct MenuEntry {
    int32_t id = 0;     // above 0, one per entry
    std::string label{};  // UTF-8; unused by a separator
    bool separator = false;
    bool enabled = true;

    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

class DbusMenu {
public:
    static constexpr const char* object_path = "/MenuBar";

    explicit DbusMenu(std::shared_ptr<DesktopBus> bus);
    DbusMenu(const DbusMenu&) = delete;
    DbusMenu& operator=(const DbusMenu&) = delete;

    // Exports the object once; false without a bus.
    bool publish();
    bool is_published() const { return static_cast<bool>(object_slot_); }
    // Unchanged entries send nothing.
    void set_entries(std::vector<MenuEntry> entries);
    const std::vector<MenuEntry>& entries() const { return entries_; }
    uint32_t revision() const { return revision_; }

    // A click on an enabled entry that is not a separator.
    std::function<void(int32_t id)> on_clicked;

private:
    static int handle_get_layout(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_group_properties(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_get_property(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_event(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_event_group(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_about_to_show(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_about_to_show_group(sd_bus_message* m, void* self, sd_bus_error* error);
    static int get_property(sd_bus* bus, const char* path, const char* interface, const char* property,
                            sd_bus_message* reply, void* self, sd_bus_error* error);

    const MenuEntry* find(int32_t id) const;
    // A click on a clickable entry is passed on; false when the id is unknown.
    bool run_event(int32_t id, std::string_view name);

    std::shared_ptr<DesktopBus> bus_;
    std::vector<MenuEntry> entries_;
    uint32_t revision_ = 1;
    BusSlot object_slot_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // deferred clicks die with the menu
};

}  // namespace platform
