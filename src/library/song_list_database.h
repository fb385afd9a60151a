// The song-list database "\Bin\List\data_music.db": one table per group
// (playlist), named by the group-name cipher, with a fixed 13-column layout.
// Every table but sqlite_sequence is a group; nothing else is made in it.
//
// Threads: `music_db` belongs to the UI thread. A worker (song-list loader,
// folder scan) opens its own connection with open_song_list_database; the
// connections wait for each other's writes (busy timeout), and a write that
// belongs together runs in one transaction.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "library/sqlite_database.h"
#include "library/wal_checkpointer.h"

// The one password of both databases.
inline constexpr std::string_view database_password = "vorbenk";
inline constexpr std::string_view song_list_database_file = "\\Bin\\List\\data_music.db";

extern SqliteDatabase music_db;
// Takes music_db's checkpoints off the UI thread while the program runs.
extern WalCheckpointer song_list_checkpoints;
// The log's pages (64 KiB each) that make the next checkpoint due.
inline constexpr int32_t song_list_checkpoint_pages = 64;
// How long a commit waits for its sync at most: what a power loss can take.
inline constexpr std::chrono::milliseconds song_list_sync_delay{1000};
// The log's pages at which a commit waits for a checkpoint so that the log
// starts again (32 MiB; a commit's own pages may take it past that).
inline constexpr int32_t song_list_log_ceiling_pages = 512;

// Opens (creating when missing) the song-list file with the password, in
// WAL mode: a commit syncs the log once.
bool open_song_list_database(SqliteDatabase& db);
// After music_db opens: its checkpoints and syncs run on a worker
// connection. Stop them before music_db closes.
bool start_song_list_checkpoints();
void stop_song_list_checkpoints();
// How the program holds the file: music_db opened on it with its
// checkpoints started. False when it does not open, or when the checkpoints
// of an earlier open still run (close_music_db was not called).
bool open_music_db();
// Back to before open_music_db: the checkpoints stop, then music_db closes.
void close_music_db();
// Makes the song-list file's key ahead of its first open (see
// derive_file_key); for a worker started before the first window.
void derive_song_list_key();

// The group table's columns in order (names GB18030): ID, 歌曲名称, 歌曲时间,
// 歌曲路径, 评级, 播放次数, 歌手, 类型, 专辑, 错误, 最后记录, 备注, 颜色.
const std::vector<ColumnDef>& group_table_columns();

// Creates the group table `table`; `error` gets the library's text (empty on
// success). The first form works on music_db.
bool create_group_table(std::string_view table, std::string* error = nullptr);
bool create_group_table(SqliteDatabase& db, std::string_view table, std::string* error = nullptr);
