#include "platform/desktop/desktop_notifications.h"

#include <cstring>

namespace platform {

namespace {

constexpr const char* server_name = "org.freedesktop.Notifications";
constexpr const char* server_path = "/org/freedesktop/Notifications";
constexpr const char* server_interface = "org.freedesktop.Notifications";

}  // namespace

DesktopNotifications::DesktopNotifications(std::shared_ptr<DesktopBus> bus) : bus_(std::move(bus)) {}

void DesktopNotifications::watch_signals() {
    if (clicked_match_) return;
    sd_bus* bus = bus_->raw();
    sd_bus_match_signal_async(bus, SlotOut(clicked_match_), server_name, server_path, server_interface,
                              "ActionInvoked", handle_signal, nullptr, this);
    sd_bus_match_signal_async(bus, SlotOut(closed_match_), server_name, server_path, server_interface,
                              "NotificationClosed", handle_signal, nullptr, this);
}

int DesktopNotifications::handle_signal(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* notifications = static_cast<DesktopNotifications*>(self);
    uint32_t id = 0;
    if (sd_bus_message_is_signal(m, server_interface, "ActionInvoked") > 0) {
        const char* action = "";
        if (sd_bus_message_read(m, "us", &id, &action) >= 0 && std::strcmp(action, "default") == 0)
            notifications->bus_->defer(notifications->life_, [notifications, id] {
                if (notifications->on_clicked) notifications->on_clicked(id);
            });
        return 0;
    }
    uint32_t reason = 0;
    if (sd_bus_message_read(m, "uu", &id, &reason) >= 0) {
        if (reason < 1 || reason > 4) reason = static_cast<uint32_t>(NotificationEnd::Undefined);
        notifications->bus_->defer(notifications->life_, [notifications, id, reason] {
            if (notifications->on_closed) notifications->on_closed(id, static_cast<NotificationEnd>(reason));
        });
    }
    return 0;
}

uint32_t DesktopNotifications::notify(const NotificationRequest& request) {
    if (!bus_ || !bus_->is_open()) return 0;
    watch_signals();
    sd_bus* bus = bus_->raw();
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    uint32_t id = 0;
    // The "default" action makes a click on the notification itself come back.
    int r = sd_bus_message_new_method_call(bus, &call, server_name, server_path, server_interface, "Notify");
    if (r >= 0)
        r = sd_bus_message_append(call, "susssasa{sv}i", request.app_name.c_str(), request.replaces_id,
                                  request.icon_name.c_str(), request.summary.c_str(), request.body.c_str(), 2,
                                  "default", "", 0, request.timeout_ms);
    if (r >= 0) r = sd_bus_call(bus, call, bus_->call_timeout_us(), &error, &reply);
    if (r >= 0 && sd_bus_message_read(reply, "u", &id) < 0) id = 0;
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    bus_->after_sending();
    return id;
}

void DesktopNotifications::close(uint32_t id) {
    if (!bus_ || !bus_->is_open() || id == 0) return;
    sd_bus_call_method_async(bus_->raw(), nullptr, server_name, server_path, server_interface, "CloseNotification",
                             nullptr, nullptr, "u", id);
    bus_->after_sending();
}

}  // namespace platform
