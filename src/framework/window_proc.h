// The one window procedure of every skin window: the window's own handling
// runs first and completely, then the message becomes widget events for
// the capturing, hovered, hit or focused widget. The window's result is what
// the platform gets back. UI thread only.
#pragma once

#include <cstdint>

intptr_t toolkit_window_proc(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam);
