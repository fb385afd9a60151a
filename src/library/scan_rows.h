// The UI thread's half of adding songs (folder scan and chosen files): it
// decides duplicates and ids, runs a batch's INSERTs in one transaction and
// appends the added songs to the song list.
//
// Ids: base + n, base being the group's song count when the first file of
// a folder arrives and n the file's place in it (a file list is one
// "folder" whose n is the line number). An id already taken in the table
// gives way to the table's largest id + 1.
//
// Threads: UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/folder_scan.h"
#include "library/sqlite_database.h"

// A file found by the worker. Texts GB18030.
struct FoundFile {
    std::filesystem::path file;  // the file system's bytes
    std::string path;            // as the song list keeps it
    int32_t folder = 0;
    int32_t n = 0;
    std::string duration;  // empty when the path was known at the start and so not probed
};

// The song's texts beside the constant columns (rating 0, play count 0,
// album "未知专辑", error 0, kind 1, empty last-played and note).
struct NewSongRow {
    int32_t id = 0;
    std::string title;
    std::string artist;
    std::string duration;
    std::string path;
};

// What adding needs of the song lists; song_list provides it in the program.
struct SongListPort {
    std::function<uint64_t(int32_t group)> group_serial;      // identity that survives index shifts; 0: none
    std::function<int32_t(uint64_t serial)> group_by_serial;  // 0 when the group is gone
    std::function<int32_t(int32_t group)> song_count;
    std::function<std::string(int32_t group)> group_table;
    std::function<bool(const std::string& path)> has_song_path;  // in any group
    std::function<void(int32_t group, const NewSongRow& row)> add_song;
    // path_hash of every path the groups hold, each once, in no order: the UI
    // thread copies no path when a scan starts.
    std::function<std::vector<uint64_t>()> path_hashes;
};

struct AddCounts {
    int32_t added = 0;
    int32_t duplicates = 0;
    int32_t failed = 0;  // not added: failed INSERTs, the group gone, and what the worker could not take
};

// The file row's INSERT with bound values; true when the row went in.
bool insert_song_row(SqliteDatabase& db, const std::string& table, const NewSongRow& row);
// The id the row gets: `wanted` when free in the table, else the largest + 1.
int32_t free_song_id(SqliteDatabase& db, const std::string& table, int32_t wanted);

class RowAdder {
public:
    RowAdder(SongListPort port, SqliteDatabase& db, uint64_t group_serial, DurationProbe probe);

    // `on_added` hears the path of every song added.
    void add_batch(const std::vector<FoundFile>& files, const std::function<void(const std::string&)>& on_added = {});
    void count_failed(int32_t files) { counts_.failed += files; }
    const AddCounts& counts() const { return counts_; }

private:
    SongListPort port_;
    SqliteDatabase& db_;
    uint64_t group_serial_;
    DurationProbe probe_;
    int32_t folder_ = 0;
    int32_t base_ = 0;
    AddCounts counts_;
};
