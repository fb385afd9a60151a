// PlayerState (global `player_state`): what plays now and how. The song list
// keeps `list_id` and `row` naming the playing song as rows and groups before
// it go; playing fills the rest. The UI thread's. Texts are GB18030.
#pragma once

#include <cstdint>
#include <string>

// The row's column "lx": how its stream is found.
enum class SongSource : int32_t {
    Local = 1,    // a file path
    P2P = 2,      // a stream URL
    Kugou = 3,    // a catalogue hash
    DJkk = 4,     // a catalogue id
    QQMusic = 5,  // a stream URL
    Kuwo = 6,     // a stream URL, the album picture URL in the row's note
};

struct PlayerState {
    std::string title;
    std::string singer;
    std::string source;         // local path, or the stream URL after resolution
    std::string duration_text;  // mm:ss
    int32_t row = 0;            // 1-based song in its group, 0 = none
    int32_t list_id = 0;        // 1-based group in song_list, 0 = none
    int32_t source_type = 0;    // SongSource
    int32_t play_mode = 0;      // PlayMode 1-5
    int32_t channel = 0;        // audio channel, 0 before the first song
    int32_t volume = 0;         // 0-100
    std::string bitrate_text;   // kbit/s, one decimal
    bool menu_row_is_current = false;
};

extern PlayerState player_state;
