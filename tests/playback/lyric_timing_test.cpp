#include "playback/lyric_timing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <vector>

namespace {

std::vector<LyricLine> at_times(std::initializer_list<int32_t> times) {
    std::vector<LyricLine> lines;
    for (int32_t t : times) lines.push_back({t, {}});
    return lines;
}

TEST(LyricTiming, LineAtATime) {
    const std::vector<LyricLine> three = at_times({1000, 2000, 3000});
    const std::vector<LyricLine> one = at_times({1000});
    const std::vector<LyricLine> same = at_times({1000, 1000, 2000});
    const std::vector<LyricLine> late = at_times({10000, 12000});
    struct Case {
        const char* rule;
        const std::vector<LyricLine>& lines;
        int32_t offset_ms;
        int32_t ms;
        LyricLookup found;
    };
    const std::vector<LyricLine> none;
    const Case cases[] = {
        {"no lines", none, 0, 5000, {0, false, false}},
        {"before the first line: records unchanged", three, 0, 999, {0, false, false}},
        {"at the first line", three, 0, 1000, {1, true, true}},
        {"at the next line's start the earlier wins", three, 0, 2000, {1, true, true}},
        {"just after", three, 0, 2001, {2, true, true}},
        {"at the last line's start", three, 0, 3000, {2, true, true}},
        {"after the last line: records unchanged", three, 0, 3001, {3, false, false}},
        {"a single line at its start", one, 0, 1000, {1, true, false}},
        {"equal times: the first of them", same, 0, 1000, {1, true, true}},
        {"the offset moves every line later", late, 500, 10499, {0, false, false}},
        {"found from time + offset on", late, 500, 10500, {1, true, true}},
        {"a negative offset", late, -500, 9500, {1, true, true}},
        {"line time + offset beyond int32",
         at_times({std::numeric_limits<int32_t>::max()}),
         std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max(),
         {0, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const LyricLookup found = find_lyric_line(c.lines, c.offset_ms, c.ms);
        EXPECT_EQ(found.index, c.found.index);
        EXPECT_EQ(found.sets_current, c.found.sets_current);
        EXPECT_EQ(found.sets_next, c.found.sets_next);
    }
}

TEST(LyricTiming, TimeUnderTheReadingLine) {
    const std::vector<LyricLine> lines = at_times({7000, 10000, 13000});
    struct Case {
        const char* rule;
        int32_t index;
        int32_t scroll_px;
        std::optional<int32_t> time;
    };
    const Case cases[] = {
        {"half way to the next line", 2, 2 * 30 + 15, 11500},   {"at the line's own row", 2, 60, 10000},
        {"index 0 keeps the value", 0, 15, std::nullopt},       {"the last line keeps the value", 3, 95, std::nullopt},
        {"past the end keeps the value", 4, 125, std::nullopt}, {"the first line", 1, 40, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(time_at_scroll_position(lines, c.index, c.scroll_px, 30), c.time);
    }
}

TEST(LyricTiming, PollStep) {
    struct Case {
        const char* rule;
        LyricPollInput input;
        float progress;
        int32_t scroll_px;
    };
    const Case cases[] = {
        {"a line's start", {.position_ms = 1000, .index = 1, .current_time_ms = 1000, .next_time_ms = 2000}, 0, 30},
        {"half way", {.position_ms = 1500, .index = 1, .current_time_ms = 1000, .next_time_ms = 2000}, 0.5f, 45},
        {"intro: line 1 waits at the reading line",
         {.position_ms = 4000, .index = 0, .current_time_ms = 0, .next_time_ms = 10},
         1,
         30},
        {"after the last line the column stays",
         {.position_ms = 9000, .index = 3, .current_time_ms = 2000, .next_time_ms = 3000},
         1,
         120},
        {"two lines at the same time",
         {.position_ms = 2000, .index = 2, .current_time_ms = 2000, .next_time_ms = 2000},
         0,
         60},
        {"a position before the current line",
         {.position_ms = 500, .index = 1, .current_time_ms = 1000, .next_time_ms = 2000},
         0,
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const LyricPollStep step = lyric_poll_step(c.input);
        EXPECT_FLOAT_EQ(step.progress, c.progress);
        EXPECT_EQ(step.scroll_px, c.scroll_px);
    }
}

TEST(LyricTiming, PositionRunsAheadAndStaysInRange) {
    EXPECT_EQ(lyric_position_ms(1.0), 1250);
    EXPECT_EQ(lyric_position_ms(0.0004), 250);
    EXPECT_EQ(lyric_position_ms(-1), -750) << "an unreadable position stays before every line";
    EXPECT_EQ(lyric_position_ms(1e12), std::numeric_limits<int32_t>::max());
}

}  // namespace
