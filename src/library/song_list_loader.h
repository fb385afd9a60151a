// The song-list loader: reads every group table of the song-list file into
// song_list at start, so the main window shows at once. Tables become groups
// in the order the file lists them, rows songs in select order.
//
// Threads: load_song_lists runs on a worker. It reads over a connection of
// its own into plain records and hands them to the UI thread (post_to_ui
// through the library hooks; directly when called on the UI thread): first
// the group, then its rows in batches, then a refresh; at the end the list
// is marked loaded. A batch names its group by its serial, so a group the
// user renamed or that moved keeps its rows and one deleted meanwhile drops
// them. A file that cannot be opened or read gives an empty list; it is
// never created or changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "library/sqlite_database.h"

inline constexpr size_t song_batch_size = 250;

void load_song_lists();
// Starts load_song_lists on a detached worker; false when none could be made.
bool start_song_list_loader();

// The rows of `table` for the group whose serial *group holds once the UI
// thread has added it. A table that cannot be read leaves the group empty.
void load_group_rows(SqliteDatabase& reader, const std::shared_ptr<const uint64_t>& group, const std::string& table);
