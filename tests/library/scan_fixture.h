// Shared pieces of the adding tests: folder trees of tiny WAVs, a song list
// behind the SongListPort, and a UI-thread queue the test drains itself.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "library/scan_rows.h"
#include "library/song_path_index.h"
#include "library/song_list_database.h"
#include "playback/test_tones.h"
#include "platform/code_page.h"
#include "temp_folder.h"
#include "gb_text.h"

namespace scan_test {

// A file of `bytes` at `path` (folders made as needed); a one-second WAV by default.
inline void put_file(const std::filesystem::path& path, const std::string& bytes = silent_wav(1, 100)) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Song lists in memory with a table per group in an in-memory database.
class FakeSongList {
public:
    struct Group {
        uint64_t serial = 0;
        std::string table;
        std::vector<NewSongRow> songs;
    };

    // The tables go to `use` (music_db, say), else to a database of its own.
    explicit FakeSongList(SqliteDatabase* use = nullptr) : db(use ? *use : own_db_) {
        if (!db.handle()) db.open(std::nullopt, std::nullopt);
    }

    // A group with songs of ids `ids` (paths "/old/<table>/<id>.mp3").
    int32_t add_group(const std::string& table, const std::vector<int32_t>& ids = {}) {
        create_group_table(db, table);
        Group group{next_serial++, table, {}};
        for (int32_t id : ids) {
            NewSongRow row{.id = id, .title = "t", .artist = "a", .duration = "00:01",
                           .path = "/old/" + table + "/" + std::to_string(id) + ".mp3"};
            insert_song_row(db, table, row);
            group.songs.push_back(row);
        }
        groups.push_back(group);
        return static_cast<int32_t>(groups.size());
    }

    SongListPort port() {
        return {
            .group_serial = [this](int32_t group) { return groups[group - 1].serial; },
            .group_by_serial =
                [this](uint64_t serial) {
                    for (size_t i = 0; i < groups.size(); ++i)
                        if (groups[i].serial == serial) return static_cast<int32_t>(i + 1);
                    return 0;
                },
            .song_count = [this](int32_t group) { return static_cast<int32_t>(groups[group - 1].songs.size()); },
            .group_table = [this](int32_t group) { return groups[group - 1].table; },
            .has_song_path =
                [this](const std::string& path) {
                    for (const Group& group : groups)
                        for (const NewSongRow& song : group.songs)
                            if (song.path == path) return true;
                    return false;
                },
            .add_song = [this](int32_t group, const NewSongRow& row) { groups[group - 1].songs.push_back(row); },
            .path_hashes =
                [this] {
                    std::vector<uint64_t> hashes;
                    for (const Group& group : groups)
                        for (const NewSongRow& song : group.songs) hashes.push_back(path_hash(song.path));
                    return hashes;
                },
        };
    }

    std::vector<int32_t> ids(int32_t group) const {
        std::vector<int32_t> out;
        for (const NewSongRow& song : groups[group - 1].songs) out.push_back(song.id);
        return out;
    }

    // The table's rows as "id|title|duration|path|artist|album|kind" in UTF-8, by id.
    std::vector<std::string> table_rows(int32_t group) {
        std::vector<std::string> rows;
        Statement s = db.prepare(gb("SELECT ID, 歌曲名称, 歌曲时间, 歌曲路径, 歌手, 专辑, 类型 FROM ") +
                                 quote_identifier(groups[group - 1].table) + " ORDER BY ID");
        while (s && SqliteDatabase::next_row(s)) {
            std::string row;
            for (int c = 0; c < 7; ++c) row += (c ? "|" : "") + platform::gb18030_to_utf8(SqliteDatabase::column_text(s, c));
            rows.push_back(row);
        }
        SqliteDatabase::finalize(s);
        return rows;
    }

private:
    SqliteDatabase own_db_;

public:
    SqliteDatabase& db;
    std::vector<Group> groups;
    uint64_t next_serial = 1;
};

// Closures posted "to the UI thread", run when the test drains them.
class UiQueue {
public:
    std::function<void(std::function<void()>)> poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex_);
            work_.push_back(std::move(work));
            posted_.notify_all();
        };
    }
    // Runs what was posted until `done` holds; false after 20 s.
    bool drain_until(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            std::unique_lock lock(mutex_);
            if (!posted_.wait_until(lock, deadline, [&] { return !work_.empty(); })) return false;
            auto work = std::move(work_.front());
            work_.pop_front();
            lock.unlock();
            work();
        }
        return true;
    }
    size_t waiting() {
        std::lock_guard lock(mutex_);
        return work_.size();
    }
    void run_all() {
        for (;;) {
            std::unique_lock lock(mutex_);
            if (work_.empty()) return;
            auto work = std::move(work_.front());
            work_.pop_front();
            lock.unlock();
            work();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> work_;
};

}  // namespace scan_test
