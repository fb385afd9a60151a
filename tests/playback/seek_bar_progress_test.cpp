#include "playback/seek_bar_progress.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressScale, PerMille) {
    EXPECT_EQ(progress_per_mille(5'000'000, 10'000'000), 500);
    EXPECT_EQ(progress_per_mille(1, 0), 0);
    EXPECT_EQ(progress_per_mille(1, -1), 0);
    EXPECT_EQ(progress_per_mille(20, 10), 1000);
    EXPECT_EQ(progress_per_mille(-1, 10), 0);
}

// A stream half way through a 10,000,000-byte song on the main window's bar.
constexpr ProgressSnapshot playing_stream{.local = false,
                                          .bar_width = 1000,
                                          .buffered = 0,
                                          .downloaded_bytes = 3'000'000,
                                          .file_bytes = 4'000'000,
                                          .position_bytes = 5'000'000,
                                          .length_bytes = 10'000'000};

TEST(PlanProgressTick, OneRowPerRule) {
    struct Row {
        const char* rule;
        ProgressSnapshot now;
        std::optional<int32_t> buffered, knob;
        int32_t per_mille;
        bool play_next;
    };
    auto with = [](auto change) {
        ProgressSnapshot now = playing_stream;
        change(now);
        return now;
    };
    const Row rows[] = {
        {"a stream: downloaded bytes x (width + 11) / file size", playing_stream, 758, 500, 500, false},
        {"the same at any width", with([](ProgressSnapshot& s) { s.bar_width = 489; }), 375, 500, 500, false},
        {"asked again while it differs from width + 11", with([](ProgressSnapshot& s) { s.buffered = 1000; }), 758, 500,
         500, false},
        {"all downloaded reaches width + 11", with([](ProgressSnapshot& s) { s.downloaded_bytes = s.file_bytes; }),
         1011, 500, 500, false},
        {"once at width + 11 it is no longer asked for", with([](ProgressSnapshot& s) { s.buffered = 1011; }),
         std::nullopt, 500, 500, false},
        {"a file here downloads nothing", with([](ProgressSnapshot& s) { s.local = true; }), std::nullopt, 500, 500,
         false},
        {"an unknown file size shows no downloaded part", with([](ProgressSnapshot& s) { s.file_bytes = -1; }),
         std::nullopt, 500, 500, false},
        {"an unknown length leaves the knob at the start", with([](ProgressSnapshot& s) { s.length_bytes = -1; }), 758,
         0, 0, false},
        {"a held bar keeps its knob", with([](ProgressSnapshot& s) { s.bar_held = true; }), 758, std::nullopt, 500,
         false},
        {"a dragged bar keeps its knob", with([](ProgressSnapshot& s) { s.bar_dragged = true; }), 758, std::nullopt,
         500, false},
        {"the end of the song plays on", with([](ProgressSnapshot& s) { s.stopped = true; }), 758, 500, 500, true},
        {"also while the bar is held", with([](ProgressSnapshot& s) { s.stopped = s.bar_held = true; }), 758,
         std::nullopt, 500, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        const ProgressPlan plan = plan_progress_tick(row.now);
        EXPECT_EQ(plan.buffered, row.buffered);
        EXPECT_EQ(plan.knob, row.knob);
        EXPECT_EQ(plan.per_mille, row.per_mille);
        EXPECT_EQ(plan.play_next, row.play_next);
    }
}

TEST(SeekTargetBytes, PerMilleOfAKnownLengthOnly) {
    EXPECT_EQ(seek_target_bytes(10'000'000, 500), 5'000'000) << "the middle";
    EXPECT_EQ(seek_target_bytes(10'000'000, 0), 0) << "the start";
    EXPECT_EQ(seek_target_bytes(10'000'000, 1000), 10'000'000) << "the end";
    EXPECT_EQ(seek_target_bytes(12'345, 500), 6'000) << "the length's thousandth is whole bytes";
    EXPECT_EQ(seek_target_bytes(-1, 500), std::nullopt) << "a stream of unknown length";
    EXPECT_EQ(seek_target_bytes(0, 500), std::nullopt) << "nothing to seek in";
}

}  // namespace
