// The codes a widget reports to the application: to its listener widget as
// an EventBlock, then to its event callback. Codes 1-15 come from every
// widget for its input; the others are fired by the classes named beside
// them. The numbers are the toolkit's protocol. Plain values, any thread.
#pragma once

#include <cstdint>

enum class NotifyCode : int32_t {
    Click = 1,             // a1 packed point
    LeftDown = 2,          // a1 packed point
    LeftUp = 3,            // a1 packed point
    LeftDoubleClick = 4,   // a1 packed point
    RightClick = 5,        // a1 packed point
    RightDown = 6,         // a1 packed point
    RightUp = 7,           // a1 packed point
    RightDoubleClick = 8,  // a1 packed point
    KeyDown = 9,           // a1 virtual key
    KeyUp = 10,            // a1 virtual key
    Char = 11,             // a1 character code
    MouseMove = 12,        // a1 packed point
    MouseEnter = 13,       // no arguments
    MouseLeave = 14,       // no arguments
    Wheel = 15,            // a1 notches
    ValueChanged = 16,     // scroll bar, value slider, seek bar: a1 the new value
    TextEdited = 17,       // edit box: a1 0
    TabClicked = 18,       // tab strip: a1 the tab's index
    KeywordClicked = 20,   // search-word ranking: a1 the keyword's index
    Submit = 21,           // edit box, Enter or its icon: a1 0
    SegmentChosen = 141,   // segment selector: a1 the segment, 1-4
    PageCommand = 152,     // page bar: a1 1 previous, 2 next, 3 page (a2 the page)
    VolumeDragged = 422,   // volume control: a1 the level
    VolumeSet = 423,       // volume control: a1 the level
    ItemAction = 1000,     // lists: a1 a class-specific action, a2.. rows and items
};
