// Serves a desktop-bus connection from the window system's loop: the loop
// watches its descriptors and runs process() on input and when a call's
// time-out or a delayed task comes due, and messages that arrived during a
// blocking call are handled by a task posted to the loop.
// Without this (before the window system runs), a timer that calls
// DesktopBus::process() serves the connection as well. UI thread only.
#pragma once

#include <memory>

#include "platform/desktop/desktop_bus.h"

namespace platform {

// False when the window system does not run or already watches the connection.
bool serve_on_window_loop(const std::shared_ptr<DesktopBus>& bus);
void stop_serving_on_window_loop(const std::shared_ptr<DesktopBus>& bus);

}  // namespace platform
