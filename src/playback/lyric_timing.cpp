#include "playback/lyric_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int32_t clamp_to_int32(double value) {
    if (!(value == value)) return 0;
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace

LyricLookup find_lyric_line(std::span<const LyricLine> lines, int32_t offset_ms, int32_t ms) {
    const auto n = static_cast<int32_t>(lines.size());
    if (n == 0) return {};
    const auto shown_at = [&](const LyricLine& line) { return int64_t{line.time_ms} + offset_ms; };
    if (ms < shown_at(lines.front())) return {};
    if (ms > shown_at(lines.back())) return {.index = n};
    if (n == 1) return {.index = 1, .sets_current = true};
    // The first line after line 1 that starts at or after ms ends the current one.
    const auto end = std::lower_bound(lines.begin() + 1, lines.end(), ms,
                                      [&](const LyricLine& line, int32_t at) { return shown_at(line) < at; });
    return {.index = static_cast<int32_t>(end - lines.begin()), .sets_current = true, .sets_next = true};
}

std::optional<int32_t> time_at_scroll_position(std::span<const LyricLine> lines, int32_t index, int32_t scroll_px,
                                               int32_t line_height) {
    if (index <= 0 || index >= static_cast<int32_t>(lines.size()) || line_height <= 0) return std::nullopt;
    const int64_t start = lines[index - 1].time_ms;
    const int64_t per_px = (lines[index].time_ms - start) / line_height;
    return clamp_to_int32(static_cast<double>(start + per_px * (int64_t{scroll_px} - int64_t{index} * line_height)));
}

int32_t lyric_position_ms(double seconds) { return clamp_to_int32(std::trunc(seconds * 1000 + 250)); }

LyricPollStep lyric_poll_step(const LyricPollInput& input) {
    const int64_t span = int64_t{input.next_time_ms} - input.current_time_ms;
    float progress = 0;
    if (span != 0)
        progress =
            std::clamp(static_cast<float>(static_cast<double>(int64_t{input.position_ms} - input.current_time_ms) /
                                          static_cast<double>(span)),
                       0.0f, 1.0f);
    const double scroll =
        static_cast<double>(input.index) * input.line_height + static_cast<double>(progress) * input.line_height;
    return {progress, clamp_to_int32(std::trunc(scroll))};
}
