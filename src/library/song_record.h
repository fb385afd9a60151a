// The song lists as plain records: a group is one table of the song-list
// database, a song one row of it. Texts are GB18030; an absent text is "".
// Plain values, any thread.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "framework/value_records.h"

// What a song's album and artist say until its tags tell: "未知专辑" and
// "未知歌手" in GB18030.
inline constexpr char unknown_album[] = "\xCE\xB4\xD6\xAA\xD7\xA8\xBC\xAD";
inline constexpr char unknown_artist[] = "\xCE\xB4\xD6\xAA\xB8\xE8\xCA\xD6";

struct SongRecord {
    int32_t id = 0;  // the row's ID (rowid): the key of every UPDATE and DELETE
    std::string title;
    std::string artist;
    int32_t playing = 0;   // 1 while this is the playing row
    RectF row_rect;        // in the list's coordinates, set by layout
    std::string duration;  // minutes ":" seconds
    std::string path;      // file path, or the source's key for online songs
    int32_t rating = 0;    // 5 = favourite
    int32_t play_count = 0;
    std::string album;
    int32_t error = 0;        // 1 after the song failed to play
    std::string last_played;  // last_played_text of the last play
    int32_t kind = 1;         // SongSource
    std::string note;         // carried with online songs
    ColourValue colour = 0;   // highlight, 0 = none
};

// A group's songs. Appending never moves the songs already held: a group of
// tens of thousands growing by one more would otherwise move them all to a
// larger block on the UI thread, in one step of tens of milliseconds.
// Indexing stays constant-time.
using SongRows = std::deque<SongRecord>;

struct SongGroup {
    std::string name;   // display name, deciphered from the table name
    std::string table;  // the table in music_db
    SongRows songs;
    int32_t height = 0;  // songs x row height (the playing row's extra not in it)
    int32_t expanded = 0;
    RectF header_rect;
    uint64_t serial = 0;  // identity that survives index shifts and renames; never reused
};
