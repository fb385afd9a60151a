// Where the playing song stands on the seek bar's 0-1000 scale, and back:
// what one tick of the progress timer shows and does, and the byte a seek
// bar let go of seeks to. Pure: a snapshot in, a plan out; playback control
// and the main window carry the plans out. Any thread.
#pragma once

#include <cstdint>
#include <optional>

// The seek bar's 0-1000 value for a position; 0 when the length is unknown.
int32_t progress_per_mille(int64_t position_bytes, int64_t length_bytes);

struct ProgressSnapshot {
    bool local = true;              // a file here: nothing downloads
    int32_t bar_width = 0;          // the seek bar's width in pixels
    int32_t buffered = 0;           // the seek bar's downloaded part in pixels, as it answers it
    int64_t downloaded_bytes = -1;  // of a stream's file; -1 unknown
    int64_t file_bytes = -1;        // -1 unknown
    int64_t position_bytes = -1;    // -1 no stream
    int64_t length_bytes = 0;       // 0 or less: unknown
    bool bar_held = false;          // the pointer holds the seek bar
    bool bar_dragged = false;       // the user drags the seek bar's knob
    bool stopped = false;           // the channel's activity is 0: ended, failed or freed
};

struct ProgressPlan {
    std::optional<int32_t> buffered;  // the downloaded part to show, in pixels
    std::optional<int32_t> knob;      // the seek bar's new value, 0-1000
    int32_t per_mille = 0;            // the taskbar's progress out of 1000
    bool play_next = false;           // the song has ended: on by the play mode
};

// A stream's downloaded part is measured against w = bar width + 11 and asked
// for until it reaches w: downloaded bytes x w / file size. The knob follows
// the position unless the bar is held or dragged; the end of the song is
// acted on either way.
ProgressPlan plan_progress_tick(const ProgressSnapshot& now);

// The byte a seek bar value (0-1000) seeks to: length / 1000 x value,
// truncated. None when the length is unknown (a stream without one).
std::optional<int64_t> seek_target_bytes(int64_t length_bytes, int32_t per_mille);
