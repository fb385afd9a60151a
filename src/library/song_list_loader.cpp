#include "library/song_list_loader.h"

#include <chrono>
#include <utility>
#include <vector>

#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "platform/program_path.h"
#include "platform/worker_thread.h"

namespace {

constexpr std::chrono::milliseconds refresh_interval{100};

// The columns by position, as the group tables are created.
SongRecord read_song(Statement row) {
    SongRecord song;
    song.id = SqliteDatabase::column_int(row, 0);
    song.title = SqliteDatabase::column_text(row, 1);
    song.duration = SqliteDatabase::column_text(row, 2);
    song.path = SqliteDatabase::column_text(row, 3);
    song.rating = SqliteDatabase::column_int(row, 4);
    song.play_count = SqliteDatabase::column_int(row, 5);
    song.artist = SqliteDatabase::column_text(row, 6);
    song.kind = SqliteDatabase::column_int(row, 7);
    song.album = SqliteDatabase::column_text(row, 8);
    song.error = SqliteDatabase::column_int(row, 9);
    song.last_played = SqliteDatabase::column_text(row, 10);
    song.note = SqliteDatabase::column_text(row, 11);
    song.colour = SqliteDatabase::column_int(row, 12);
    return song;
}

void hand_over(const std::shared_ptr<const uint64_t>& group, std::vector<SongRecord> batch) {
    run_on_ui_thread([group, batch = std::move(batch)]() mutable { song_list.append_songs(*group, std::move(batch)); });
}

std::vector<std::string> table_names(SqliteDatabase& reader) {
    std::vector<std::string> names;
    Statement tables = reader.list_tables();
    while (SqliteDatabase::next_row(tables)) names.push_back(SqliteDatabase::column_text(tables, 0));
    SqliteDatabase::finalize(tables);
    return names;
}

}  // namespace

void load_group_rows(SqliteDatabase& reader, const std::shared_ptr<const uint64_t>& group, const std::string& table) {
    Statement rows = reader.prepare("select * from " + quote_identifier(table));
    if (!rows) return;
    std::vector<SongRecord> batch;
    batch.reserve(song_batch_size);
    while (SqliteDatabase::next_row(rows)) {
        batch.push_back(read_song(rows));
        if (batch.size() == song_batch_size) {
            hand_over(group, std::exchange(batch, {}));
            batch.reserve(song_batch_size);
        }
    }
    SqliteDatabase::finalize(rows);
    if (!batch.empty()) hand_over(group, std::move(batch));
}

void load_song_lists() {
    // Refreshing after every group would repaint the whole list each time; a
    // group shows with the next refresh at most refresh_interval later.
    auto last_refresh = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    {
        SqliteDatabase reader;
        const bool readable = reader.open(platform::native_path(song_list_database_file),
                                          std::string(database_password), OpenMode::Existing);
        for (const std::string& table : readable ? table_names(reader) : std::vector<std::string>{}) {
            auto group = std::make_shared<uint64_t>(0);
            run_on_ui_thread([group, table] { *group = song_list.group_serial(song_list.add_group(table)); });
            load_group_rows(reader, group, table);
            run_on_ui_thread([last_refresh] {
                const auto now = std::chrono::steady_clock::now();
                if (now - *last_refresh < refresh_interval) return;
                *last_refresh = now;
                song_list.refresh();
            });
        }
    }
    // The connection is closed first: once the list says it is loaded, the
    // program may exit, and nothing of this thread may still be running then.
    run_on_ui_thread([] {
        song_list.refresh();
        song_list.mark_loaded();
    });
}

bool start_song_list_loader() { return platform::start_detached_thread(load_song_lists); }
