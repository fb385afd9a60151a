// Where a scrolling label's text stands: the pause-and-pass cycle of one
// timer tick, and the two strips of the text picture a frame copies. Pure;
// any thread.
#pragma once

#include <cstdint>

// After 100 counted ticks of pause the text moves one pixel per tick; one
// full text width later it rests again at offset 0.
inline constexpr int32_t marquee_pause_ticks = 100;

struct MarqueeScroll {
    int32_t offset = 0;      // pixels moved to the left, 0..text width
    int32_t moving = 0;      // 1 during a pass, 0 during the pause
    int32_t wait_ticks = 0;  // ticks counted in the pause
    friend bool operator==(const MarqueeScroll&, const MarqueeScroll&) = default;
};

struct MarqueeStep {
    MarqueeScroll scroll;
    bool repaint = false;  // false: the text fits and nothing changes
};

// One tick with a text of `text_width` (measured + 1) in a label `label_width` wide.
MarqueeStep marquee_tick(const MarqueeScroll& now, int32_t text_width, int32_t label_width);

// A frame: the text picture from x = first_src_x, first_width wide, at x 0;
// then, when the first strip no longer reaches the right edge, the whole
// picture again at second_x, so the text follows itself. An offset beyond the
// text width (after a shorter text) shows the text at rest.
struct MarqueeStrips {
    int32_t first_src_x = 0;
    int32_t first_width = 0;
    bool has_second = false;
    int32_t second_x = 0;
    int32_t wrap_width = 0;  // the visible width of the second copy
    friend bool operator==(const MarqueeStrips&, const MarqueeStrips&) = default;
};

MarqueeStrips marquee_strips(int32_t offset, int32_t text_width, int32_t label_width);
