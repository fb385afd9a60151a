#include "library/anniversaries.h"

#include <atomic>

#include "library/group_operation.h"
#include "library/library_hooks.h"
#include "library/pending_input.h"
#include "library/song_list_database.h"
#include "platform/program_path.h"

std::vector<MarkRecord> mark_records;
SqliteDatabase mark_db;

namespace {

constexpr int32_t month_column = 5;
constexpr int32_t day_column = 6;
constexpr int32_t text_column = 7;
constexpr int32_t colour_column = 8;

std::atomic<uint64_t> loads_started{0};
uint64_t newest_applied = 0;  // UI thread

std::vector<MarkRecord> read_mark_file(SqliteDatabase& db) {
    std::vector<MarkRecord> records;
    if (db.open(platform::native_path(mark_database_file, platform::MissingFolders::Create),
                std::string(database_password), OpenMode::Create)) {
        records = read_marks(db);
        db.close();
    }
    return records;
}

}  // namespace

MarkRecord read_mark_table(SqliteDatabase& db, std::string_view table) {
    MarkRecord record;
    Statement statement = db.prepare("select * from " + quote_identifier(table));
    while (SqliteDatabase::next_row(statement)) {
        pump_pending_input();
        if (SqliteDatabase::column_count(statement) <= colour_column) continue;
        record.day = SqliteDatabase::column_int(statement, day_column);
        record.month = SqliteDatabase::column_int(statement, month_column);
        record.text = SqliteDatabase::column_text(statement, text_column);
        record.colour = SqliteDatabase::column_int(statement, colour_column);
    }
    SqliteDatabase::finalize(statement);
    return record;
}

std::vector<MarkRecord> read_marks(SqliteDatabase& db) {
    std::vector<std::string> tables;
    Statement listing = db.list_tables();
    while (SqliteDatabase::next_row(listing)) tables.push_back(SqliteDatabase::column_text(listing, 0));
    SqliteDatabase::finalize(listing);
    std::vector<MarkRecord> records;
    records.reserve(tables.size());
    for (const std::string& table : tables) records.push_back(read_mark_table(db, table));
    return records;
}

void load_marks(MarkLoadMode mode) {
    const uint64_t load = ++loads_started;
    std::vector<MarkRecord> records;
    if (on_ui_thread()) {
        records = read_mark_file(mark_db);
    } else {
        SqliteDatabase own_connection;
        records = read_mark_file(own_connection);
    }
    run_on_ui_thread([load, mode, records = std::move(records)]() mutable {
        if (load < newest_applied) return;
        newest_applied = load;
        mark_records = std::move(records);
        if (mode == MarkLoadMode::Reload) group_operation(GroupOp::RefreshGreeting);
    });
}
