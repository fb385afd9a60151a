#include "platform/desktop/status_notifier_item.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace platform {

namespace {

constexpr const char* item_path = "/StatusNotifierItem";
constexpr const char* item_interface = "org.kde.StatusNotifierItem";
constexpr const char* watcher_name = "org.kde.StatusNotifierWatcher";
constexpr const char* watcher_path = "/StatusNotifierWatcher";
constexpr const char* watcher_interface = "org.kde.StatusNotifierWatcher";
// RequestName's answers that make the name ours.
constexpr uint32_t name_now_primary_owner = 1;
constexpr uint32_t name_already_owned = 4;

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

RegistrationOutcome outcome_of(sd_bus_message* answer, bool bus_open) {
    if (!bus_open) return RegistrationOutcome::BusLost;
    if (!is_error(answer)) return RegistrationOutcome::Registered;
    const sd_bus_error* error = sd_bus_message_get_error(answer);
    if (sd_bus_error_has_name(error, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
        sd_bus_error_has_name(error, SD_BUS_ERROR_NAME_HAS_NO_OWNER))
        return RegistrationOutcome::NoWatcher;
    return RegistrationOutcome::Failed;
}

// A call to the watcher with string arguments; its answer comes to
// `on_answer` from the bus's dispatch, never blocking the caller.
int call_watcher_async(sd_bus* bus, BusSlot& slot, const char* interface, const char* member,
                       std::initializer_list<const char*> arguments, sd_bus_message_handler_t on_answer, void* self) {
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(bus, &call, watcher_name, watcher_path, interface, member);
    for (const char* argument : arguments)
        if (r >= 0) r = sd_bus_message_append_basic(call, 's', argument);
    constexpr uint64_t answer_timeout_us = uint64_t{RegistrationLimits::answer_timeout_ms} * 1000;
    if (r >= 0) r = sd_bus_call_async(bus, SlotOut(slot), call, on_answer, self, answer_timeout_us);
    sd_bus_message_unref(call);
    return r;
}

}  // namespace

StatusNotifierItem::StatusNotifierItem(std::shared_ptr<DesktopBus> bus, std::string id)
    : bus_(std::move(bus)), id_(std::move(id)), bus_name_(unique_item_name()), menu_(bus_) {}

StatusNotifierItem::~StatusNotifierItem() {
    // Pending calls and matches go first, so nothing calls back while the rest is torn down.
    drop_registration();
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
    // "/" is no object: without entries the host asks for a menu by ContextMenu.
    if (name == "Menu")
        return sd_bus_message_append(reply, "o", item->menu_.entries().empty() ? "/" : DbusMenu::object_path);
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
    // What was under way went to the old owner, or to nobody. A request for
    // the item's name goes on: its answer registers with whoever is there.
    item->register_call_.reset();
    item->host_call_.reset();
    item->retry_.reset();
    item->registered_ = false;
    item->registration_failures_ = 0;
    item->set_shown(false);
    if (*new_owner) {
        item->announce_registration_ = true;
        item->register_async();
    }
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
    item->retry_.reset();
    item->registered_ = false;
    item->set_shown(false);
    return 0;
}

int StatusNotifierItem::handle_name(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->name_call_.reset();
    uint32_t result = 0;
    bool ours = !is_error(m) && sd_bus_message_read(m, "u", &result) >= 0 &&
                (result == name_now_primary_owner || result == name_already_owned);
    if (!ours) {
        item->registration_ended(item->bus_->is_open() ? RegistrationOutcome::Failed : RegistrationOutcome::BusLost);
        return 0;
    }
    item->name_owned_ = true;
    item->register_async();
    return 0;
}

int StatusNotifierItem::handle_registered(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->register_call_.reset();
    item->registration_ended(outcome_of(m, item->bus_->is_open()));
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
        SD_BUS_PROPERTY("Menu", "o", get_property, 0, 0),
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
    if (!menu_.publish()) return false;
    published_ = true;
    name_owned_ = false;
    announce_registration_ = false;
    registration_failures_ = 0;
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
    // The matches went out before this call: a watcher that takes its name
    // from now on is heard of, whatever the call's answer.
    if (!registered_ && !name_call_ && !register_call_) register_async();
    bus_->after_sending();
    return true;
}

bool StatusNotifierItem::hide() {
    if (!published_) return false;
    drop_registration();
    published_ = false;
    name_owned_ = false;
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
    retry_.reset();
    if (!published_ || name_call_) return;  // the name's answer goes on from there
    sd_bus* bus = bus_->raw();
    // The name first: the watcher looks the item up by it.
    int r = name_owned_ ? call_watcher_async(bus, register_call_, watcher_interface, "RegisterStatusNotifierItem",
                                             {bus_name_.c_str()}, handle_registered, this)
                        : sd_bus_request_name_async(bus, SlotOut(name_call_), bus_name_.c_str(), 0, handle_name, this);
    bus_->after_sending();
    if (r < 0) registration_ended(bus_->is_open() ? RegistrationOutcome::Failed : RegistrationOutcome::BusLost);
}

void StatusNotifierItem::registration_ended(RegistrationOutcome outcome) {
    RegistrationPlan plan = plan_registration_retry({.outcome = outcome, .failures_before = registration_failures_});
    if (outcome == RegistrationOutcome::Registered) {
        registered_ = true;
        registration_failures_ = 0;
        ask_host_async();
        if (announce_registration_) {
            announce_registration_ = false;
            later([this] {
                if (on_watcher_appeared) on_watcher_appeared();
            });
        }
    } else if (outcome == RegistrationOutcome::Failed) {
        ++registration_failures_;
    }
    if (plan.step != RegistrationStep::RetryLater) return;
    retry_ = std::make_shared<int>(0);
    bus_->defer(retry_, [this] { register_async(); }, plan.delay_ms);
}

void StatusNotifierItem::drop_registration() {
    name_call_.reset();
    register_call_.reset();
    host_call_.reset();
    retry_.reset();
}

void StatusNotifierItem::ask_host_async() {
    call_watcher_async(bus_->raw(), host_call_, "org.freedesktop.DBus.Properties", "Get",
                       {watcher_interface, "IsStatusNotifierHostRegistered"}, handle_host_answer, this);
    bus_->after_sending();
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
