#include "platform/desktop/window_loop_service.h"

#include "platform/window/window_system.h"

namespace platform {

bool serve_on_window_loop(const std::shared_ptr<DesktopBus>& bus) {
    if (!bus || !window_system_running()) return false;
    std::weak_ptr<DesktopBus> weak = bus;
    auto serve = [weak] {
        if (auto connection = weak.lock()) connection->process();
    };
    if (!watch_fd(bus->fd(), serve)) return false;
    // Call time-outs and delayed tasks come due without input.
    watch_fd(bus->wake_fd(), serve);
    bus->set_wakeup([serve] { post_to_ui(serve); });
    return true;
}

void stop_serving_on_window_loop(const std::shared_ptr<DesktopBus>& bus) {
    if (!bus) return;
    unwatch_fd(bus->fd());
    unwatch_fd(bus->wake_fd());
    bus->set_wakeup({});
}

}  // namespace platform
