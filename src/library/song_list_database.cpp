#include "library/song_list_database.h"

#include "platform/code_page.h"
#include "platform/program_path.h"

SqliteDatabase music_db;
WalCheckpointer song_list_checkpoints;

namespace {

std::filesystem::path song_list_file(platform::MissingFolders missing) {
    return platform::native_path(song_list_database_file, missing);
}

}  // namespace

bool open_song_list_database(SqliteDatabase& db) {
    if (!db.open(song_list_file(platform::MissingFolders::Create), std::string(database_password), OpenMode::Create))
        return false;
    // A commit then syncs the log once (or not at all while the checkpoints
    // run on a worker) instead of a journal and the file several times; the
    // file keeps the mode. Should another connection hold the file just now,
    // the mode stays as it was: both keep their data safe.
    db.exec("PRAGMA journal_mode = WAL");
    return true;
}

bool start_song_list_checkpoints() {
    return song_list_checkpoints.start(music_db, open_song_list_database, song_list_checkpoint_pages,
                                       song_list_sync_delay, song_list_log_ceiling_pages);
}

void stop_song_list_checkpoints() { song_list_checkpoints.stop(); }

bool open_music_db() { return open_song_list_database(music_db) && start_song_list_checkpoints(); }

void close_music_db() {
    stop_song_list_checkpoints();
    music_db.close();
}

void derive_song_list_key() { derive_file_key(song_list_file(platform::MissingFolders::Keep), std::string(database_password)); }

const std::vector<ColumnDef>& group_table_columns() {
    static const std::vector<ColumnDef> columns = [] {
        auto text = [](const char* utf8_name) {
            return ColumnDef{platform::utf8_to_gb18030(utf8_name), ColumnType::VarChar, 50, 0, ""};
        };
        auto number = [](const char* utf8_name, ColumnType type = ColumnType::Integer) {
            return ColumnDef{platform::utf8_to_gb18030(utf8_name), type, 0, 0, ""};
        };
        return std::vector<ColumnDef>{
            {"ID", ColumnType::Integer, 0, ColumnFlag::PrimaryKey | ColumnFlag::AutoIncrement, ""},
            text("歌曲名称"),
            text("歌曲时间"),
            text("歌曲路径"),
            number("评级"),
            number("播放次数", ColumnType::BigInt),
            text("歌手"),
            number("类型"),
            text("专辑"),
            number("错误"),
            text("最后记录"),
            text("备注"),
            number("颜色"),
        };
    }();
    return columns;
}

bool create_group_table(std::string_view table, std::string* error) {
    return create_group_table(music_db, table, error);
}

bool create_group_table(SqliteDatabase& db, std::string_view table, std::string* error) {
    if (table.empty()) {
        // The cipher gives no name for an empty display name; SQLite would
        // take "" as a table name.
        if (error) *error = "empty table name";
        return false;
    }
    return db.create_table(table, group_table_columns(), error);
}
