// ScrollOffset: how far a list has scrolled through its child ScrollBar, as
// an offset from -maximum (scrolled to the end) to 0 (the start) while the
// bar's position runs from 0 to maximum. The lists move it alike: the wheel
// moves the bar, and the bar's ValueChanged (after the wheel, a drag or the
// list's own call) moves the offset. Each step tells whether the offset
// changed, and the list redraws or lays out its rows again. UI thread only.
#pragma once

#include "widgets/event_args.h"
#include "widgets/scroll_bar.h"

#include <cstdint>

// Whether bringing an offset into range also moves the bar there.
enum class BarMove { Move, QueryOnly };

class ScrollOffset {
public:
    int32_t value() const { return value_; }
    void reset() { value_ = 0; }

    // `offset` brought into -maximum..0 of `bar`.
    static int32_t clamp(ScrollBar& bar, int32_t offset, BarMove move = BarMove::Move);
    // `notches` wheel notches (positive toward the start) of `step` pixels:
    // the bar moves, and a bar that moved has reported it through follow
    // already. True when the offset changed here.
    bool wheel(ScrollBar& bar, int32_t notches, int32_t step);
    // The child event of the list: true when it is `bar`'s ValueChanged and
    // the offset changed.
    bool follow(ScrollBar& bar, const ChildEventArgs& args);

private:
    bool take(int32_t offset);

    int32_t value_ = 0;
};
