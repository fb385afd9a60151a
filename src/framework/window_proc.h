// The one window procedure of every skin window: the window's own handling
// runs first and completely, then the message becomes widget events for the
// capturing, hovered, hit or focused widget. The window's result is what the
// platform gets back, whatever the translation did.
//
// Mouse messages go to the capture widget, else to the topmost shown,
// enabled widget under the point, with the point relative to that widget.
// Keys, characters, the wheel, focus changes and every other message go to
// the window's focus widget. A click is reported only when the button went
// down and up on the same widget. UI thread only.
#pragma once

#include <cstdint>

intptr_t toolkit_window_proc(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// A message as the window got it.
struct WindowMessage {
    uint32_t message = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
};
// While a RawMessage event is being delivered: the message it carries; null otherwise.
const WindowMessage* current_raw_message();
