// The program's icon in the desktop's notification area: a StatusNotifierItem
// (org.kde.StatusNotifierItem at /StatusNotifierItem) registered with the
// StatusNotifierWatcher.
//
// - Properties: Id, Category, Status, Title, IconPixmap, ToolTip; ItemIsMenu
//   false, so hosts send left clicks as Activate and right clicks as
//   ContextMenu with the pointer's screen position. Menu names menu() once
//   it has entries: hosts that show only exported menus show that one on a
//   right click instead (the entries go in before show(); hosts read Menu
//   when the item registers).
// - Shown means: registered with a watcher that reports a host. Nothing
//   waits for the watcher: its answers arrive through DesktopBus::process,
//   so a watcher that never answers cannot hold the UI up. A refused or
//   unanswered registration is tried again, less and less often, while that
//   watcher stays; when the watcher's name gets a new owner the item
//   registers with it and says so; hosts coming and going change is_shown().
// UI thread only; the callbacks run from DesktopBus::process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop/bus_slot.h"
#include "platform/desktop/dbus_menu.h"
#include "platform/desktop/desktop_bus.h"
#include "platform/desktop/icon_pixmap.h"
#include "platform/desktop/registration_retry.h"

namespace platform {

enum class ItemAction { Activate, SecondaryActivate, ContextMenu, Scroll };

struct ItemRequest {
    ItemAction action = ItemAction::Activate;
    int x = 0;  // screen position; 0, 0 when the host gives none
    int y = 0;
    int delta = 0;  // Scroll only
    bool vertical = true;
};

class StatusNotifierItem {
public:
    // `id` is the application's name for hosts that group items.
    StatusNotifierItem(std::shared_ptr<DesktopBus> bus, std::string id);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Publishes the item and starts registering it; false when it cannot be
    // published (no bus). is_shown() and on_shown_changed tell when a host
    // shows it; without a watcher or host it comes up when one does.
    bool show(std::string_view title_utf8, IconPixmap icon);
    // Takes the item away and drops a registration under way; false when it
    // was not published.
    bool hide();
    // Both false while the item is not shown; the new value is kept anyway.
    bool set_title(std::string_view title_utf8);
    bool set_icon(IconPixmap icon);

    bool is_published() const { return published_; }
    bool is_shown() const { return shown_; }
    const std::string& title() const { return title_; }
    const IconPixmap& icon() const { return icon_; }
    DbusMenu& menu() { return menu_; }

    std::function<void(const ItemRequest&)> on_request;
    std::function<void(bool shown)> on_shown_changed;
    // A watcher appeared after the item was published; it has registered with it.
    std::function<void()> on_watcher_appeared;

private:
    static int handle_request(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_watcher_owner(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_host_change(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_disconnect(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_name(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_registered(sd_bus_message* m, void* self, sd_bus_error* error);
    static int handle_host_answer(sd_bus_message* m, void* self, sd_bus_error* error);
    static int get_property(sd_bus* bus, const char* path, const char* interface, const char* property,
                            sd_bus_message* reply, void* self, sd_bus_error* error);

    bool publish();
    // Asks for the item's bus name first when it is not ours yet.
    void register_async();
    void registration_ended(RegistrationOutcome outcome);
    void drop_registration();
    void ask_host_async();
    void set_shown(bool shown);
    bool emit(const char* signal);
    void later(std::function<void()> task);

    std::shared_ptr<DesktopBus> bus_;
    std::string id_;
    std::string bus_name_;
    std::string title_;
    IconPixmap icon_;
    DbusMenu menu_;
    bool published_ = false;
    bool name_owned_ = false;
    bool registered_ = false;
    bool shown_ = false;
    // The registration under way follows a watcher's arrival: say so once it succeeds.
    bool announce_registration_ = false;
    int registration_failures_ = 0;  // in a row, with the present watcher
    BusSlot object_slot_;
    BusSlot owner_match_;
    BusSlot host_added_match_;
    BusSlot host_removed_match_;
    BusSlot disconnect_match_;
    BusSlot name_call_;
    BusSlot register_call_;
    BusSlot host_call_;
    std::shared_ptr<int> retry_;  // a registration waiting for its turn: dropping it cancels that
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // deferred callbacks die with the item
};

}  // namespace platform
