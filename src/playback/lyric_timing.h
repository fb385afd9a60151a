// The lyric view's decisions over time and position, free of the widget:
// which line plays at a position, the song time under the reading line while
// dragging, and one poll step (position in, progress and scroll out). Lines
// are sorted by time. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "playback/lyric_line.h"

// The line shown at a position `ms` with the lyric's offset added to every
// line time: `index` is 1-based (0 = none). `sets_current` / `sets_next` say
// that the view's current and next records become lines index and index + 1;
// before the first line and after the last both records stay as they are.
// At a position equal to a line's start the earlier line wins.
struct LyricLookup {
    int32_t index = 0;
    bool sets_current = false;
    bool sets_next = false;
};
LyricLookup find_lyric_line(std::span<const LyricLine> lines, int32_t offset_ms, int32_t ms);

// The song time under the reading line for a scroll position, between line
// `index` and the next (offset not applied); nothing unless 0 < index < n.
std::optional<int32_t> time_at_scroll_position(std::span<const LyricLine> lines, int32_t index, int32_t scroll_px,
                                               int32_t line_height);

// The polled position in ms: the view runs 250 ms ahead of what is heard.
int32_t lyric_position_ms(double seconds);

struct LyricPollInput {
    int32_t position_ms = 0;
    int32_t index = 0;            // the lookup's answer
    int32_t current_time_ms = 0;  // the current and next records after the lookup
    int32_t next_time_ms = 10;
    int32_t line_height = 30;
};
struct LyricPollStep {
    float progress = 0;  // 0..1 from the current line's start to the next line's
    int32_t scroll_px = 0;
};
// Progress is clamped, so line 1 waits at the reading line through the intro
// and the column never runs away after the last line; two lines starting at
// the same time give progress 0.
LyricPollStep lyric_poll_step(const LyricPollInput& input);
