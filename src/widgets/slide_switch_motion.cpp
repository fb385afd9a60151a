#include "widgets/slide_switch_motion.h"

#include <algorithm>

int32_t switch_on_end(int32_t width) { return std::max(width - 34, 0); }

SlideTick slide_tick(int32_t knob_x, int32_t end, bool animate) {
    if (knob_x == end) return {end, true};
    if (!animate) return {end, false};
    return {knob_x < end ? knob_x + 1 : knob_x - 1, false};
}
