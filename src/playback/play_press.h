// What the play button and "从新播放" do to the current song. Pure; any thread.
#pragma once

#include <cstdint>

enum class PlayPress : int32_t { Pause, Resume, Restart, PlayRowAgain };

struct PlayPressCase {
    bool restart = false;       // "从新播放" rather than the play button
    bool paused = false;        // the channel is paused
    bool stream_freed = false;  // a channel was opened and Stop has freed its stream
    bool row_valid = false;     // the current row is still in its group
};

// The play button resumes a paused song and pauses any other; "从新播放"
// restarts the channel. Once the stream was freed (a list played in order
// has ended) neither would do anything, so both play the current row again.
PlayPress play_press(const PlayPressCase& c);
