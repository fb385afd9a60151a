#include "widgets/marquee_scroll.h"

#include <algorithm>

MarqueeStep marquee_tick(const MarqueeScroll& now, int32_t text_width, int32_t label_width) {
    if (text_width <= label_width) return {now, false};
    MarqueeScroll next = now;
    if (next.moving == 0 && ++next.wait_ticks > marquee_pause_ticks) {
        next.wait_ticks = 0;
        next.moving = 1;
    }
    if (next.moving == 1) ++next.offset;
    if (next.offset > text_width) {
        next.offset = 0;
        next.moving = 0;
    }
    return {next, true};
}

MarqueeStrips marquee_strips(int32_t offset, int32_t text_width, int32_t label_width) {
    const int32_t shown = std::clamp(offset, 0, std::max(text_width, 0));
    MarqueeStrips strips;
    strips.first_src_x = shown;
    strips.first_width = text_width - shown;
    if (text_width > label_width && shown - (text_width - label_width) > 0) {
        strips.has_second = true;
        strips.wrap_width = label_width - (text_width - shown);
        strips.second_x = label_width - strips.wrap_width;
    }
    return strips;
}
