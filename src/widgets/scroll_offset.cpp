#include "widgets/scroll_offset.h"

int32_t ScrollOffset::clamp(ScrollBar& bar, int32_t offset, BarMove move) {
    const int32_t maximum = bar.maximum();
    if (-static_cast<int64_t>(offset) > maximum) offset = -maximum;
    if (offset > 0) offset = 0;
    if (move == BarMove::Move) bar.position(-offset);
    return offset;
}

bool ScrollOffset::wheel(ScrollBar& bar, int32_t notches, int32_t step) {
    return take(clamp(bar, value_ + notches * step));
}

bool ScrollOffset::follow(ScrollBar& bar, const ChildEventArgs& args) {
    if (args.source != bar.handle() || args.block.code != NotifyCode::ValueChanged) return false;
    return take(clamp(bar, -args.block.a1, BarMove::QueryOnly));
}

bool ScrollOffset::take(int32_t offset) {
    if (offset == value_) return false;
    value_ = offset;
    return true;
}
