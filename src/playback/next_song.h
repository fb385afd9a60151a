// Play order: which row the next and previous buttons, and the end of a song,
// lead to. One pure decision over the play mode; the random draw comes in
// from the caller (the program's one engine), so the decision is repeatable.
// Any thread.
#pragma once

#include <cstdint>

// PlayerState::play_mode, stored as [Player] PlayMode.
enum class PlayMode : int32_t {
    ListLoop = 1,    // "歌单循环": after the last row, row 1
    PlayOnce = 2,    // "单曲播放": stop at the end
    RepeatOne = 3,   // "单曲循环": the same channel again
    Shuffle = 4,     // "随机播放": a random row, the current one included
    Sequential = 5,  // "顺序播放": stop after the last row
};

enum class SongStep : int32_t { Next, Previous };

struct NextSongCase {
    int32_t mode = 0;  // PlayMode; any other value counts as unknown
    SongStep step = SongStep::Next;
    int32_t row = 0;    // the playing row, 1-based
    int32_t count = 0;  // songs in its group
    bool channel_open = true;  // the current stream still exists (not freed by Stop)
    int32_t draw = 1;   // a random row from 1 to count, used by Shuffle only
};

enum class NextSongAction : int32_t { None, Stop, Restart, PlayRow };

struct NextSong {
    NextSongAction action = NextSongAction::None;
    int32_t row = 0;  // PlayRow only
    bool operator==(const NextSong&) const = default;
};

// Next: PlayOnce stops; RepeatOne restarts the channel, or plays the row
// again once the channel was freed; Sequential stops after the last row;
// ListLoop wraps to row 1; Shuffle plays the draw; an unknown mode does
// nothing. Previous: Shuffle plays the draw, every other mode row - 1, not
// below 1. An empty group stops.
NextSong next_song(const NextSongCase& c);
