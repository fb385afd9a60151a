#include "platform/desktop/status_notifier_item.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr const char* item_path = "/StatusNotifierItem";
constexpr const char* item_interface = "org.kde.StatusNotifierItem";
constexpr const char* watcher_name = "org.kde.StatusNotifierWatcher";
constexpr const char* watcher_path = "/StatusNotifierWatcher";
constexpr const char* watcher_interface = "org.kde.StatusNotifierWatcher";

std::string unique_item_name() {
    static int items = 0;
    return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++items);
}

// The protocol sends pixels as ARGB32 in network byte order.
int append_pixmaps(sd_bus_message* m, const IconPixmap& icon) {
    int r = sd_bus_message_open_container(m, 'a', "(iiay)");
    if (r < 0 || icon.empty()) return r < 0 ? r : sd_bus_message_close_container(m);
    std::vector<uint8_t> bytes;
    bytes.reserve(icon.argb.size() * 4);
    for (uint32_t pixel : icon.argb) {
        bytes.push_back(static_cast<uint8_t>(pixel >> 24));
        bytes.push_back(static_cast<uint8_t>(pixel >> 16));
        bytes.push_back(static_cast<uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<uint8_t>(pixel));
    }
    if ((r = sd_bus_message_open_container(m, 'r', "iiay")) < 0) return r;
    if ((r = sd_bus_message_append(m, "ii", icon.width, icon.height)) < 0) return r;
    if ((r = sd_bus_message_append_array(m, 'y', bytes.data(), bytes.size())) < 0) return r;
    if ((r = sd_bus_message_close_container(m)) < 0) return r;
    return sd_bus_message_close_container(m);
}

bool is_error(sd_bus_message* m) { return sd_bus_message_is_method_error(m, nullptr) > 0; }

}  // namespace

StatusNotifierItem::StatusNotifierItem(std::shared_ptr<DesktopBus> bus, std::string id)
    : bus_(std::move(bus)), id_(std::move(id)), bus_name_(unique_item_name()) {}

StatusNotifierItem::~StatusNotifierItem() {
    // Pending calls and matches go first, so nothing calls back while the rest is torn down.
    register_call_.reset();
    host_call_.reset();
    if (published_ && bus_) sd_bus_release_name_async(bus_->raw(), nullptr, bus_name_.c_str(), nullptr, nullptr);
}

int StatusNotifierItem::get_property(sd_bus*, const char*, const char*, const char* property,
                                     sd_bus_message* reply, void* self, sd_bus_error*) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    std::string_view name = property;
    if (name == "Category") return sd_bus_message_append(reply, "s", "ApplicationStatus");
    if (name == "Id") return sd_bus_message_append(reply, "s", item->id_.c_str());
    if (name == "Title") return sd_bus_message_append(reply, "s", item->title_.c_str());
    if (name == "Status") return sd_bus_message_append(reply, "s", "Active");
    if (name == "WindowId") return sd_bus_message_append(reply, "i", 0);
    if (name == "ItemIsMenu") return sd_bus_message_append(reply, "b", 0);
    if (name == "IconPixmap") return append_pixmaps(reply, item->icon_);
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return append_pixmaps(reply, {});
    if (name == "ToolTip") {
        int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
        if (r < 0 || (r = sd_bus_message_append(reply, "s", "")) < 0 || (r = append_pixmaps(reply, {})) < 0 ||
            (r = sd_bus_message_append(reply, "ss", item->title_.c_str(), "")) < 0)
            return r;
        return sd_bus_message_close_container(reply);
    }
    // IconName, OverlayIconName, AttentionIconName, AttentionMovieName: pixmaps only.
    return sd_bus_message_append(reply, "s", "");
}

int StatusNotifierItem::handle_request(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    std::string_view member = sd_bus_message_get_member(m);
    ItemRequest request;
    int r = 0;
    if (member == "Scroll") {
        const char* orientation = "";
        r = sd_bus_message_read(m, "is", &request.delta, &orientation);
        request.action = ItemAction::Scroll;
        request.vertical = strcasecmp(orientation, "horizontal") != 0;
    } else {
        r = sd_bus_message_read(m, "ii", &request.x, &request.y);
        request.action = member == "ContextMenu"         ? ItemAction::ContextMenu
                         : member == "SecondaryActivate" ? ItemAction::SecondaryActivate
                                                         : ItemAction::Activate;
    }
    if (r < 0) return r;
    // Answer first: the handler may open a menu and run a nested loop.
    r = sd_bus_reply_method_return(m, "");
    item->later([item, request] {
        if (item->published_ && item->on_request) item->on_request(request);
    });
    return r;
}

int StatusNotifierItem::handle_watcher_owner(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
    if (sd_bus_message_read(m, "sss", &name, &old_owner, &new_owner) < 0 || !item->published_) return 0;
    if (std::strcmp(name, watcher_name) != 0) return 0;
    item->registered_ = false;
    item->set_shown(false);
    if (*new_owner) item->register_async();
    return 0;
}

int StatusNotifierItem::handle_host_change(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    if (!item->registered_) return 0;
    if (sd_bus_message_is_signal(m, watcher_interface, "StatusNotifierHostRegistered") > 0)
        item->set_shown(true);
    else
        item->ask_host_async();  // another host may still be there
    return 0;
}

int StatusNotifierItem::handle_disconnect(sd_bus_message*, void* self, sd_bus_error*) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->registered_ = false;
    item->set_shown(false);
    return 0;
}

int StatusNotifierItem::handle_registered(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->registered_ = !is_error(m);
    if (!item->registered_) return 0;
    item->ask_host_async();
    item->later([item] {
        if (item->on_watcher_appeared) item->on_watcher_appeared();
    });
    return 0;
}

int StatusNotifierItem::handle_host_answer(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    int host = 0;
    bool known = !is_error(m) && sd_bus_message_read(m, "v", "b", &host) >= 0;
    item->set_shown(known && host && item->registered_);
    return 0;
}

bool StatusNotifierItem::publish() {
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_PROPERTY("Category", "s", get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("Id", "s", get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("Title", "s", get_property, 0, 0),
        SD_BUS_PROPERTY("Status", "s", get_property, 0, 0),
        SD_BUS_PROPERTY("WindowId", "i", get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("IconName", "s", get_property, 0, 0),
        SD_BUS_PROPERTY("IconPixmap", "a(iiay)", get_property, 0, 0),
        SD_BUS_PROPERTY("OverlayIconName", "s", get_property, 0, 0),
        SD_BUS_PROPERTY("OverlayIconPixmap", "a(iiay)", get_property, 0, 0),
        SD_BUS_PROPERTY("AttentionIconName", "s", get_property, 0, 0),
        SD_BUS_PROPERTY("AttentionIconPixmap", "a(iiay)", get_property, 0, 0),
        SD_BUS_PROPERTY("AttentionMovieName", "s", get_property, 0, 0),
        SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", get_property, 0, 0),
        SD_BUS_PROPERTY("ItemIsMenu", "b", get_property, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_METHOD("ContextMenu", "ii", "", handle_request, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Activate", "ii", "", handle_request, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("SecondaryActivate", "ii", "", handle_request, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Scroll", "is", "", handle_request, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_SIGNAL("NewTitle", "", 0),
        SD_BUS_SIGNAL("NewIcon", "", 0),
        SD_BUS_SIGNAL("NewAttentionIcon", "", 0),
        SD_BUS_SIGNAL("NewOverlayIcon", "", 0),
        SD_BUS_SIGNAL("NewToolTip", "", 0),
        SD_BUS_SIGNAL("NewStatus", "s", 0),
        SD_BUS_VTABLE_END,
    };
    sd_bus* bus = bus_->raw();
    // The object and the matches stay for the item's life: the item only
    // comes and goes by its bus name, never from inside a callback.
    if (!object_slot_) {
        if (sd_bus_add_object_vtable(bus, SlotOut(object_slot_), item_path, item_interface, vtable, this) < 0)
            return false;
        std::string owner_rule = std::string("type='signal',sender='org.freedesktop.DBus',"
                                             "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='") +
                                 watcher_name + "'";
        sd_bus_add_match_async(bus, SlotOut(owner_match_), owner_rule.c_str(), handle_watcher_owner, nullptr, this);
        sd_bus_match_signal_async(bus, SlotOut(host_added_match_), watcher_name, watcher_path, watcher_interface,
                                  "StatusNotifierHostRegistered", handle_host_change, nullptr, this);
        sd_bus_match_signal_async(bus, SlotOut(host_removed_match_), watcher_name, watcher_path, watcher_interface,
                                  "StatusNotifierHostUnregistered", handle_host_change, nullptr, this);
        // sd-bus's own farewell when the connection drops: no host can show the item then.
        sd_bus_match_signal_async(bus, SlotOut(disconnect_match_), nullptr, "/org/freedesktop/DBus/Local",
                                  "org.freedesktop.DBus.Local", "Disconnected", handle_disconnect, nullptr, this);
    }
    if (sd_bus_request_name(bus, bus_name_.c_str(), 0) < 0) return false;
    published_ = true;
    return true;
}

bool StatusNotifierItem::show(std::string_view title_utf8, IconPixmap icon) {
    title_ = title_utf8;
    icon_ = std::move(icon);
    if (!bus_ || !bus_->is_open()) return false;
    if (!published_ && !publish()) return false;
    emit("NewTitle");
    emit("NewIcon");
    emit("NewToolTip");
    sd_bus* bus = bus_->raw();
    sd_bus_error error = SD_BUS_ERROR_NULL;
    registered_ = sd_bus_call_method(bus, watcher_name, watcher_path, watcher_interface, "RegisterStatusNotifierItem",
                                     &error, nullptr, "s", bus_name_.c_str()) >= 0;
    sd_bus_error_free(&error);
    int host = 0;
    if (registered_) {
        sd_bus_error host_error = SD_BUS_ERROR_NULL;
        if (sd_bus_get_property_trivial(bus, watcher_name, watcher_path, watcher_interface,
                                        "IsStatusNotifierHostRegistered", &host_error, 'b', &host) < 0)
            host = 0;
        sd_bus_error_free(&host_error);
    }
    set_shown(registered_ && host);
    bus_->after_sending();
    return shown_;
}

bool StatusNotifierItem::hide() {
    if (!published_) return false;
    register_call_.reset();
    host_call_.reset();
    published_ = false;
    registered_ = false;
    // The watcher drops the item when its name goes.
    bool released = bus_->is_open() &&
                    sd_bus_release_name_async(bus_->raw(), nullptr, bus_name_.c_str(), nullptr, nullptr) >= 0;
    bus_->after_sending();
    set_shown(false);
    return released;
}

bool StatusNotifierItem::set_title(std::string_view title_utf8) {
    title_ = title_utf8;
    bool sent = emit("NewTitle") && emit("NewToolTip");
    return sent && shown_;
}

bool StatusNotifierItem::set_icon(IconPixmap icon) {
    icon_ = std::move(icon);
    return emit("NewIcon") && shown_;
}

void StatusNotifierItem::register_async() {
    sd_bus_call_method_async(bus_->raw(), SlotOut(register_call_), watcher_name, watcher_path, watcher_interface,
                             "RegisterStatusNotifierItem", handle_registered, this, "s", bus_name_.c_str());
}

void StatusNotifierItem::ask_host_async() {
    sd_bus_call_method_async(bus_->raw(), SlotOut(host_call_), watcher_name, watcher_path,
                             "org.freedesktop.DBus.Properties", "Get", handle_host_answer, this, "ss",
                             watcher_interface, "IsStatusNotifierHostRegistered");
}

void StatusNotifierItem::set_shown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    later([this, shown] {
        if (on_shown_changed) on_shown_changed(shown);
    });
}

void StatusNotifierItem::later(std::function<void()> task) {
    if (bus_) bus_->defer(life_, std::move(task));
}

bool StatusNotifierItem::emit(const char* signal) {
    if (!published_ || !bus_->is_open()) return false;
    bool sent = sd_bus_emit_signal(bus_->raw(), item_path, item_interface, signal, "") >= 0;
    bus_->after_sending();
    return sent;
}

}  // namespace platform
