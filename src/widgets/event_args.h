// The typed arguments a widget's event handlers receive. Each lives only for
// the handler's call. Plain values, any thread.
#pragma once

#include "framework/node.h"
#include "framework/value_records.h"
#include "widgets/event_block.h"

#include <cstdint>

// A mouse position relative to the widget's top-left corner. Under capture it
// may lie outside the widget, so both coordinates are signed. `packed_point`
// is the same position as mouse events carry it, (y & 0xFFFF) << 16 | (x & 0xFFFF),
// which the matching NotifyCode hands on unchanged.
struct MouseEvent {
    Point position;
    int32_t packed_point = 0;
};

struct KeyEvent {
    uint32_t key = 0;  // the virtual key
};

struct CharEvent {
    uint32_t code = 0;  // one UTF-16 unit, control characters included
};

struct WheelEvent {
    int32_t notches = 0;  // wheel delta / 120, truncated toward zero; may be 0
};

struct FocusEvent {
    Handle other = 0;  // gained: the previous focus; lost: the next one (0 when none or unknown)
};

struct TimerEvent {
    int32_t key = 0;
    int32_t value = 0;  // as given to start_timer
};

struct ParentChangeEvent {
    Handle parent = 0;
    int32_t host = 0;  // the new host's platform window
};

// A window message the window procedure does not translate, as the host got it.
struct RawMessageEvent {
    uint32_t message = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
};

struct CustomEvent {
    int32_t a1 = 0;
    int32_t a2 = 0;
};

struct ChildEventArgs {
    Handle source = 0;  // the widget that fired
    EventBlock block;
};
