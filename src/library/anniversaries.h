// The anniversary database "\Bin\List\data_mark.db": every table but
// sqlite_sequence is one anniversary (a date and a greeting for the spectrum
// panel), taken from its last row. The program only reads the file; what
// writes it lies outside the program.
//
// Threads: mark_records and mark_db belong to the UI thread. load_marks runs
// on any thread: off the UI thread it reads with its own connection into a
// new list and hands the list to the UI thread, which swaps it in (a newer
// load is never replaced by an older one that ends later).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/sqlite_database.h"

struct MarkRecord {
    int32_t month = 0;   // column 5, 1..12
    int32_t day = 0;     // column 6
    std::string text;    // column 7, GB18030
    int32_t colour = 0;  // column 8, a ColourValue; 0 = the panel's default white
};

enum class MarkLoadMode : int32_t {
    StartUp = 1,  // at start, on the UI thread
    Reload = 2,   // announced by the settings-change message; refreshes the greeting
};

inline constexpr std::string_view mark_database_file = "\\Bin\\List\\data_mark.db";

extern std::vector<MarkRecord> mark_records;  // one entry per table, in listing order
extern SqliteDatabase mark_db;                // open only while the UI thread loads

// Opens the file (created empty when missing), reads every table and closes it.
void load_marks(MarkLoadMode mode);

// Every anniversary of an open database, in listing order.
std::vector<MarkRecord> read_marks(SqliteDatabase& db);
// One table's entry, from its last row; zeros when the table has no rows,
// cannot be read, or has fewer than nine columns.
MarkRecord read_mark_table(SqliteDatabase& db, std::string_view table);
