// Desktop notifications (org.freedesktop.Notifications): the balloons of the
// program's icon. A new notification may replace an earlier one in place;
// clicks and closings are reported back by id.
// UI thread only; the callbacks run from DesktopBus::process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop/bus_slot.h"
#include "platform/desktop/desktop_bus.h"

namespace platform {

// Why a notification went away, as the server reports it.
enum class NotificationEnd : uint32_t { Expired = 1, Dismissed = 2, ClosedByCall = 3, Undefined = 4 };

struct NotificationRequest {
    std::string app_name{};   // UTF-8, as all texts here
    std::string icon_name{};  // a themed icon name; empty for none
    std::string summary{};
    std::string body{};
    uint32_t replaces_id = 0;  // 0: a new notification
    int timeout_ms = -1;       // -1: the server's default
};

class DesktopNotifications {
public:
    explicit DesktopNotifications(std::shared_ptr<DesktopBus> bus);
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // The server's id for the notification; 0 when there is no server or it refused.
    uint32_t notify(const NotificationRequest& request);
    // Asks the server to take a notification away; the answer is not awaited.
    void close(uint32_t id);

    std::function<void(uint32_t id)> on_clicked;
    std::function<void(uint32_t id, NotificationEnd end)> on_closed;

private:
    static int handle_signal(sd_bus_message* m, void* self, sd_bus_error* error);
    void watch_signals();

    std::shared_ptr<DesktopBus> bus_;
    BusSlot clicked_match_;
    BusSlot closed_match_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // deferred callbacks die with the object
};

}  // namespace platform
