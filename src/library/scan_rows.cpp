#include "library/scan_rows.h"

#include <utility>

#include "library/song_record.h"

namespace {

bool row_exists(SqliteDatabase& db, const std::string& table, int32_t id) {
    Statement found = db.prepare_bound("SELECT 1 FROM " + quote_identifier(table) + " WHERE ID = ?1", {id});
    bool exists = found && SqliteDatabase::next_row(found);
    SqliteDatabase::finalize(found);
    return exists;
}

}  // namespace

bool insert_song_row(SqliteDatabase& db, const std::string& table, const NewSongRow& row) {
    return db.exec_bound("INSERT INTO " + quote_identifier(table) +
                             " values (?1, ?2, ?3, ?4, 0, 0, ?5, 1, ?6, 0, '', '', 0)",
                         {row.id, row.title, row.duration, row.path, row.artist, unknown_album});
}

int32_t free_song_id(SqliteDatabase& db, const std::string& table, int32_t wanted) {
    if (!row_exists(db, table, wanted)) return wanted;
    Statement largest = db.prepare("SELECT max(ID) FROM " + quote_identifier(table));
    int32_t id = largest && SqliteDatabase::next_row(largest) ? SqliteDatabase::column_int(largest, 0) + 1 : wanted;
    SqliteDatabase::finalize(largest);
    return id;
}

RowAdder::RowAdder(SongListPort port, SqliteDatabase& db, uint64_t group_serial, DurationProbe probe)
    : port_(std::move(port)), db_(db), group_serial_(group_serial), probe_(std::move(probe)) {}

void RowAdder::add_batch(const std::vector<FoundFile>& files, const std::function<void(const std::string&)>& on_added) {
    int32_t group = port_.group_by_serial(group_serial_);
    if (group == 0) {
        counts_.failed += static_cast<int32_t>(files.size());
        return;
    }
    const std::string table = port_.group_table(group);
    std::vector<std::pair<NewSongRow, const FoundFile*>> inserted;
    // Inside a transaction someone else opened, the rows join it.
    bool own_transaction = db_.begin();
    for (const FoundFile& file : files) {
        if (file.folder != folder_) {
            folder_ = file.folder;
            base_ = port_.song_count(group) + static_cast<int32_t>(inserted.size());
        }
        // A path met twice in this batch is a duplicate too.
        bool in_batch = false;
        for (const auto& row : inserted) in_batch = in_batch || row.first.path == file.path;
        if (in_batch || port_.has_song_path(file.path)) {
            ++counts_.duplicates;
            continue;
        }
        TitleArtist names = title_and_artist(file.path);
        NewSongRow row{.id = base_ + file.n,
                       .title = names.title,
                       .artist = names.artist,
                       .duration = file.duration.empty() ? file_duration_text(file.file, probe_) : file.duration,
                       .path = file.path};
        // The wanted id is nearly always free: look for another only when it is not.
        bool went_in = insert_song_row(db_, table, row);
        if (!went_in) {
            int32_t free_id = free_song_id(db_, table, row.id);
            went_in = free_id != row.id && (row.id = free_id, insert_song_row(db_, table, row));
        }
        if (went_in) {
            inserted.emplace_back(std::move(row), &file);
        } else {
            ++counts_.failed;
        }
    }
    if (own_transaction && !db_.commit()) {
        db_.rollback();
        counts_.failed += static_cast<int32_t>(inserted.size());
        return;
    }
    for (const auto& [row, file] : inserted) {
        port_.add_song(group, row);
        ++counts_.added;
        if (on_added) on_added(row.path);
    }
}
