// The events a window or the toolkit sends to a widget. The numbers are
// part of the toolkit's protocol: applications may send them too.
#pragma once

#include <cstdint>

enum class WidgetEvent : int32_t {
    Created = 1,
    Destroy = 2,
    FocusGained = 3,
    FocusLost = 4,
    VisibilityChanged = 5,
    EnabledChanged = 6,
    Composite = 7,
    Moved = 8,
    Resized = 9,
    Timer = 10,
    Char = 11,
    KeyDown = 12,
    KeyUp = 13,
    LeftDown = 14,
    LeftUp = 15,
    Click = 16,
    LeftDoubleClick = 17,
    RightDown = 18,
    RightUp = 19,
    RightClick = 20,
    RightDoubleClick = 21,
    Wheel = 22,
    QueryParent = 23,
    ParentChanged = 24,
    MouseMove = 26,
    MouseEnter = 27,
    MouseLeave = 28,
    LayoutChanged = 30,
    HostChanged = 31,
    RawMessage = 32,
    Repaint = 34,
    TextChanged = 35,
    Custom301 = 301,
    ChildEvent = 999,
};
