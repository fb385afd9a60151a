#include "widgets/marquee_scroll.h"

#include <gtest/gtest.h>

namespace {

TEST(MarqueeTick, Rules) {
    struct Row {
        const char* rule;
        MarqueeScroll now;
        int32_t text_width, label_width;
        MarqueeStep expected;
    };
    const Row rows[] = {
        {"text that fits changes nothing", {5, 1, 0}, 100, 100, {{5, 1, 0}, false}},
        {"pause counts a tick", {0, 0, 7}, 101, 100, {{0, 0, 8}, true}},
        {"the hundredth tick still pauses", {0, 0, 99}, 101, 100, {{0, 0, 100}, true}},
        {"the 101st tick starts the pass", {0, 0, 100}, 101, 100, {{1, 1, 0}, true}},
        {"a pass moves one pixel", {40, 1, 0}, 200, 100, {{41, 1, 0}, true}},
        {"reaching the text width keeps moving", {199, 1, 0}, 200, 100, {{200, 1, 0}, true}},
        {"beyond the text width rests again", {200, 1, 0}, 200, 100, {{0, 0, 0}, true}},
        {"an offset beyond a shorter text rests", {150, 1, 0}, 120, 100, {{0, 0, 0}, true}},
    };
    for (const Row& r : rows) {
        const MarqueeStep step = marquee_tick(r.now, r.text_width, r.label_width);
        EXPECT_EQ(step.scroll, r.expected.scroll) << r.rule;
        EXPECT_EQ(step.repaint, r.expected.repaint) << r.rule;
    }
}

TEST(MarqueeTick, ACycleIsPauseThenOnePixelPerTick) {
    // Interval 30, T = 200: 101 ticks at offset 0, then offsets 1 to 200.
    MarqueeScroll scroll;
    scroll = marquee_tick({200, 1, 0}, 200, 100).scroll;  // the tick that ends a pass
    int at_rest = 1;
    for (;;) {
        scroll = marquee_tick(scroll, 200, 100).scroll;
        if (scroll.offset != 0) break;
        ++at_rest;
    }
    EXPECT_EQ(at_rest, 101);
    for (int expected = 1; expected <= 200; ++expected) {
        ASSERT_EQ(scroll.offset, expected);
        scroll = marquee_tick(scroll, 200, 100).scroll;
    }
    EXPECT_EQ(scroll.offset, 0);
}

TEST(MarqueeStrips, TheTextFollowsItself) {
    struct Row {
        const char* rule;
        int32_t offset, text_width, label_width;
        MarqueeStrips expected;
    };
    const Row rows[] = {
        {"at rest one strip", 0, 200, 100, {0, 200, false, 0, 0}},
        {"the first strip still reaches the edge", 100, 200, 100, {100, 100, false, 0, 0}},
        {"one pixel past, the copy shows", 101, 200, 100, {101, 99, true, 99, 1}},
        {"at the text width only the copy at 0", 200, 200, 100, {200, 0, true, 0, 100}},
        {"beyond a shorter text shows it at rest", 250, 150, 100, {150, 0, true, 0, 100}},
    };
    for (const Row& r : rows) EXPECT_EQ(marquee_strips(r.offset, r.text_width, r.label_width), r.expected) << r.rule;
}

}  // namespace
