// Integer properties on a platform window through which code that holds
// only the window id reaches the skin window's state: its handle, focus,
// capture and hover widgets and its pending-repaint flag. Unknown windows
// and keys read 0. UI thread only.
#pragma once

#include <cstdint>

enum class WindowProp : int32_t {
    FocusWidget = 103,
    CaptureWidget = 201,
    WindowObject = 203,
    RepaintPending = 305,
    HoverWidget = 401,
    WindowHandle = 604,
};

int32_t get_window_prop(int32_t window, WindowProp key);
void set_window_prop(int32_t window, WindowProp key, int32_t value);
// Forgets every property of the window.
void clear_window_props(int32_t window);
