#include "framework/window_proc.h"

#include "framework/skin_window.h"
#include "platform/window/window_system.h"

intptr_t toolkit_window_proc(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    SkinWindow* skin_window = SkinWindow::from_window(window);
    if (!skin_window) return platform::default_window_proc(window, message, wparam, lparam);
    return skin_window->handle_message(message, wparam, lparam);
}
