// Storing online songs: every song that is played or kept from a catalogue
// becomes a row of the group "默认播放列表", created when missing. A song
// whose path any group already holds is not stored again.
//
// Values are bound, never written into the statement. A song's ID is the
// group's song count, or the group's largest ID + 1 when a song of the folder
// scan (which numbers from count + 1) or a removal left that one taken. A
// failed insert stores nothing and adds no row to song_list.
//
// Adds made before the song-list loader has finished wait for it (through
// song_list.when_loaded): the default group may be stored but not yet read.
// UI thread only.
#pragma once

#include "online/online_song_list.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr std::string_view default_list_name =
    "\xC4\xAC\xC8\xCF\xB2\xA5\xB7\xC5\xC1\xD0\xB1\xED";  // 默认播放列表

// The group index being renamed by the list-name box (0 none). UI thread.
extern int32_t group_being_renamed;
// When `set` is non-zero, group_being_renamed = value; the stored value.
int32_t renaming_group(int32_t value, int32_t set);

// One online song as the stores take it. Texts are GB18030.
struct OnlineSong {
    std::string title;
    std::string path;
    std::string artist;
    std::string album;
    std::string note;
    int32_t colour = 0;
    int32_t kind = 0;  // SongSource
};

OnlineSong online_song_of(OnlineSongItem item);

// Where the song is in song_list: group and row 1-based; (0, -1) when it
// could not be stored. Runs now; call it once the song lists are loaded.
void add_to_default_list(const OnlineSong& song, int32_t& group, int32_t& row);

// Stores the song and plays the row that holds it (an existing row when the
// path is held already); refreshes song_list whether or not a row came back.
// Runs now; call it once the song lists are loaded.
void store_and_play(const OnlineSong& song);
// Stores the song and refreshes song_list; nothing plays. Runs now, as above.
void store_and_show(const OnlineSong& song);

// Stores the songs in one transaction; rows join song_list only after the
// commit, and a failed commit stores and adds none. False when nothing was
// stored. Paths already held (or twice in `songs`) are skipped.
bool add_songs_to_default_list(std::vector<OnlineSong> songs);

// Installed on search_results' on_add_checked ("添加到列表"): waits for the
// song lists, stores the checked items, then refreshes song_list.
void add_checked_to_default_list(std::vector<OnlineSongItem> checked);

// Runs the add (or anything that needs the stored default group) once the
// song lists are loaded: now when they are.
void when_song_lists_loaded(std::function<void()> work);

// Makes search_results' "添加到列表" store through add_checked_to_default_list.
void connect_search_results_store();
