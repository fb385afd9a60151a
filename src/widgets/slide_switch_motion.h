// The slide switch's knob motion: one tick of the timer that moves the knob
// toward an end. Pure. Any thread.
#pragma once

#include <cstdint>

// The knob's left edge at the on end; never negative.
int32_t switch_on_end(int32_t width);

struct SlideTick {
    int32_t knob_x = 0;
    bool arrived = false;  // the knob was at the end already: stop the timer
};

// One step toward the end (0 for off, switch_on_end for on): one pixel with
// animation, the whole way without; `arrived` once it was there.
SlideTick slide_tick(int32_t knob_x, int32_t end, bool animate);
