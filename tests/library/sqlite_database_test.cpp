#include "library/sqlite_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "library/sqlcipher_library.h"  // the header as the library sees it, key functions too

#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "temp_folder.h"
#include "gb_text.h"

namespace {

const std::string key = "vorbenk";

// The CREATE text SQLite keeps, with its leading keywords as it stores them.
std::string stored_sql(SqliteDatabase& db, std::string_view table) {
    Statement statement = db.prepare_bound("select sql from sqlite_master where tbl_name=?", {table});
    std::string sql = SqliteDatabase::next_row(statement) ? SqliteDatabase::column_text(statement, 0) : "";
    SqliteDatabase::finalize(statement);
    return sql;
}

// The one value `sql` selects, as text.
std::string single_value(SqliteDatabase& db, std::string_view sql) {
    Statement statement = db.prepare(sql);
    std::string value = SqliteDatabase::next_row(statement) ? SqliteDatabase::column_text(statement, 0) : "";
    SqliteDatabase::finalize(statement);
    return value;
}

std::vector<std::string> table_names(SqliteDatabase& db) {
    std::vector<std::string> names;
    Statement statement = db.list_tables();
    while (SqliteDatabase::next_row(statement)) names.push_back(SqliteDatabase::column_text(statement, 0));
    SqliteDatabase::finalize(statement);
    return names;
}

TEST(SqliteDatabase, OpenWithoutFileIsInMemory) {
    TempFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    SqliteDatabase db;
    const bool opened = db.open(std::nullopt, std::nullopt);
    std::filesystem::current_path(previous);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(db.exec("create table t (a)"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(SqliteDatabase, MissingFileWithoutCreateFails) {
    TempFolder folder;
    SqliteDatabase db;
    EXPECT_FALSE(db.open(folder.path() / "missing.db", key, OpenMode::Existing));
    EXPECT_EQ(db.handle(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing.db"));
}

TEST(SqliteDatabase, CloseReportsWhetherAConnectionWasOpen) {
    SqliteDatabase never_opened;
    EXPECT_FALSE(never_opened.close());

    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    EXPECT_NE(db.handle(), nullptr);
    EXPECT_TRUE(db.close());
    EXPECT_EQ(db.handle(), nullptr);
    EXPECT_FALSE(db.close());
    EXPECT_FALSE(db.exec("create table t (a)"));
}

TEST(SqliteDatabase, ExecReportsTheLibraryMessageInTheSystemCodePage) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    std::string error = "stale";
    EXPECT_FALSE(db.exec("select * from " + gb("不存在"), &error));
    EXPECT_EQ(error, gb("no such table: 不存在"));
    EXPECT_TRUE(db.exec("create table t (a); insert into t values (1)", &error));
    EXPECT_EQ(error, "");
    // Several statements run in order up to the first failure.
    EXPECT_FALSE(db.exec("insert into t values (2); insert into nowhere values (3); insert into t values (4)"));
    int32_t rows = 0, columns = 0;
    std::vector<std::string> cells;
    ASSERT_TRUE(db.get_table("select a from t order by a", cells, rows, columns));
    EXPECT_EQ(cells, (std::vector<std::string>{"a", "1", "2"}));
}

TEST(SqliteDatabase, AttachHandleTakesOverAConnection) {
    SqliteDatabase db;
    EXPECT_FALSE(db.attach_handle(nullptr));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    ASSERT_TRUE(db.attach_handle(raw));
    EXPECT_EQ(db.handle(), raw);
    EXPECT_TRUE(db.exec("create table t (a)"));
    EXPECT_TRUE(db.close());
}

TEST(SqliteDatabase, InvalidStatementsGiveFailureValues) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    EXPECT_EQ(db.prepare("selec nothing"), nullptr);
    EXPECT_FALSE(SqliteDatabase::next_row(nullptr));
    EXPECT_FALSE(SqliteDatabase::finalize(nullptr));
    EXPECT_EQ(SqliteDatabase::step_code(nullptr), 1);
    EXPECT_EQ(SqliteDatabase::column_count(nullptr), 0);
    EXPECT_EQ(SqliteDatabase::column_text(nullptr, 0), "");
    EXPECT_EQ(SqliteDatabase::column_int(nullptr, 0), 0);
    EXPECT_EQ(SqliteDatabase::statement_sql(nullptr), "");

    Statement statement = db.prepare("select 1, 'x'");
    ASSERT_TRUE(SqliteDatabase::next_row(statement));
    // A column the row does not have reads as nothing rather than past the row.
    EXPECT_EQ(SqliteDatabase::column_int(statement, 2), 0);
    EXPECT_EQ(SqliteDatabase::column_text(statement, -1), "");
    EXPECT_EQ(SqliteDatabase::column_blob(statement, 9), Bytes());
    EXPECT_EQ(SqliteDatabase::column_index(statement, "no such"), -1);
    EXPECT_EQ(SqliteDatabase::column_index(statement, "'x'"), 1);
    EXPECT_TRUE(SqliteDatabase::finalize(statement));
}

TEST(SqliteDatabase, CreateTableWritesTheColumnText) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    const std::vector<ColumnDef> columns = {
        {"ID", ColumnType::Integer, 0, ColumnFlag::PrimaryKey | ColumnFlag::AutoIncrement, ""},
        {"Name", ColumnType::VarChar, 50, 0, ""},
    };
    ASSERT_TRUE(db.create_table("T", columns));
    EXPECT_EQ(stored_sql(db, "T"), "CREATE TABLE T (ID Integer Primary Key AutoIncrement,Name VarChar(50))");

    ASSERT_TRUE(db.create_table("D", {{"n", ColumnType::Text, 0, ColumnFlag::NotNull, "'x'"}}));
    // The constraint text of Not Null alone keeps its own leading blank.
    EXPECT_EQ(stored_sql(db, "D"), "CREATE TABLE D (n Text  Not Null Default 'x')");

    std::string error;
    EXPECT_FALSE(db.create_table("E", {}, &error));  // "create table E" alone is incomplete
    EXPECT_NE(error, "");
}

TEST(SqliteDatabase, ColumnTypeNames) {
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {1, "Byte"}, {2, "Smallint"}, {3, "Integer"}, {4, "BigInt"}, {5, "Decimal"},
        {6, "Double"}, {7, "Bit"}, {8, "DateTime"}, {9, ""}, {10, "VarChar"}, {11, "Blob"},
        {12, "Text"}, {13, ""}, {-1, ""},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(SqliteDatabase::column_type_name(static_cast<ColumnType>(code)), name) << code;
    }
}

TEST(SqliteDatabase, ColumnFlagsText) {
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {1, "Primary Key"},
        {2, " AutoIncrement"},
        {3, "Primary Key AutoIncrement"},
        {4, " Not Null"},
        {7, "Primary Key AutoIncrement Not Null"},
        {8, ""},
    };
    for (const auto& [flags, text] : cases) EXPECT_EQ(SqliteDatabase::column_flags_text(flags), text) << flags;
}

TEST(SqliteDatabase, QuoteIdentifier) {
    const std::pair<std::string, std::string> cases[] = {
        {"AABMGEAOLK", "AABMGEAOLK"},
        {gb("歌曲名称"), gb("歌曲名称")},
        {"_x1", "_x1"},
        {"DROP", "\"DROP\""},  // a cipher output can spell a keyword
        {"select", "\"select\""},
        {"my table", "\"my table\""},
        {"1abc", "\"1abc\""},
        {"", "\"\""},
        {"a\"b", "\"a\"\"b\""},
        {"t; drop table x", "\"t; drop table x\""},
    };
    for (const auto& [name, quoted] : cases) EXPECT_EQ(quote_identifier(name), quoted) << name;
}

TEST(SqliteDatabase, HostileNamesAreIdentifiersNeverStatements) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    ASSERT_TRUE(db.exec("create table keep (a)"));
    for (std::string name : {"x; drop table keep", "x\"; drop table keep; --", "DROP", "' or 1=1 --"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(db.table_exists(name));
        ASSERT_TRUE(db.create_table(name, {{"a", ColumnType::Integer, 0, 0, ""}}));
        EXPECT_TRUE(db.table_exists(name));
        ASSERT_TRUE(db.rename_table(name, name + "2"));
        EXPECT_TRUE(db.delete_all_rows(name + "2"));
        EXPECT_TRUE(db.drop_table(name + "2"));
        EXPECT_FALSE(db.table_exists(name + "2"));
    }
    EXPECT_TRUE(db.table_exists("keep"));
}

TEST(SqliteDatabase, BoundValuesRoundTrip) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    ASSERT_TRUE(db.exec("create table t (v)"));
    const std::vector<SqlValue> values = {
        nullptr, 42, int64_t{1} << 40, 2.5, "x');DROP TABLE t;--", gb("歌曲 東京 🎵"), Bytes{0, 1, 255}, Bytes{},
    };
    for (const SqlValue& value : values) ASSERT_TRUE(db.exec_bound("insert into t values (?)", {value}));
    Statement statement = db.prepare("select v from t order by rowid");
    auto next = [&] { return SqliteDatabase::next_row(statement); };
    ASSERT_TRUE(next());
    EXPECT_EQ(SqliteDatabase::column_type(statement, 0), 5);  // NULL
    EXPECT_EQ(SqliteDatabase::column_text(statement, 0), "");
    ASSERT_TRUE(next());
    EXPECT_EQ(SqliteDatabase::column_int(statement, 0), 42);
    ASSERT_TRUE(next());
    EXPECT_EQ(SqliteDatabase::column_int64(statement, 0), int64_t{1} << 40);
    ASSERT_TRUE(next());
    EXPECT_DOUBLE_EQ(SqliteDatabase::column_double(statement, 0), 2.5);
    EXPECT_FLOAT_EQ(SqliteDatabase::column_float(statement, 0), 2.5f);
    ASSERT_TRUE(next());
    EXPECT_EQ(SqliteDatabase::column_text(statement, 0), "x');DROP TABLE t;--");
    ASSERT_TRUE(next());
    EXPECT_EQ(SqliteDatabase::column_text(statement, 0), gb("歌曲 東京 🎵"));
    ASSERT_TRUE(next());
    EXPECT_EQ(SqliteDatabase::column_blob(statement, 0), (Bytes{0, 1, 255}));
    ASSERT_TRUE(next());
    EXPECT_EQ(SqliteDatabase::column_type(statement, 0), 4);  // an empty blob stays a blob
    EXPECT_FALSE(next());
    SqliteDatabase::finalize(statement);
}

TEST(SqliteDatabase, BoundStatementsRefuseMismatches) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    ASSERT_TRUE(db.exec("create table t (a, b)"));
    std::string error;
    EXPECT_FALSE(db.exec_bound("insert into t values (?, ?)", {1}, &error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(db.exec_bound("insert into t values (?, 1); drop table t", {1}, &error));
    EXPECT_TRUE(db.table_exists("t"));
    EXPECT_FALSE(db.exec_bound("insert into nowhere values (?)", {1}, &error));
    EXPECT_EQ(error, "no such table: nowhere");
    EXPECT_TRUE(db.exec_bound("insert into t values (?, ?);", {1, 2}, &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(db.changes(), 1);
}

TEST(SqliteDatabase, AStatementRunAgainSeesNewValuesAndSchemaChanges) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    ASSERT_TRUE(db.exec("create table t (a unique)"));
    const std::string insert = "insert into t (a) values (?)";
    std::string error;
    EXPECT_TRUE(db.exec_bound(insert, {1}, &error));
    EXPECT_FALSE(db.exec_bound(insert, {1}, &error));
    EXPECT_EQ(error, "UNIQUE constraint failed: t.a");
    EXPECT_FALSE(db.exec_bound(insert, {1, 2}, &error)) << "a mismatch leaves no value bound";
    EXPECT_TRUE(db.exec_bound(insert, {2}, &error));
    EXPECT_EQ(error, "");
    ASSERT_TRUE(db.exec("drop table t")) << "a kept statement holds no table";
    EXPECT_FALSE(db.exec_bound(insert, {3}, &error));
    ASSERT_TRUE(db.exec("create table t (a, b default 'x')"));
    EXPECT_TRUE(db.exec_bound(insert, {4}, &error)) << error;
    EXPECT_EQ(single_value(db, "select a || b from t"), "4x");
    EXPECT_TRUE(db.vacuum()) << "no statement is left running";
}

TEST(SqliteDatabase, AStatementKeptForADroppedTableNeverStarts) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    ASSERT_TRUE(db.exec("create table t (a)"));
    const std::string insert = "insert into t (a) values (?)";
    ASSERT_TRUE(db.exec_bound(insert, {1}));
    ASSERT_TRUE(db.drop_table("t"));
    int started = 0;
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void*) {
            ++*static_cast<int*>(context);
            return 0;
        },
        &started);
    EXPECT_FALSE(db.exec_bound(insert, {2}));
    EXPECT_EQ(started, 0);
}

TEST(SqliteDatabase, ExecWithBlobsStepsOnceAndHandsTheStatementOver) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    ASSERT_TRUE(db.exec("create table t (a, b)"));
    Statement insert = db.exec_with_blobs("insert into t values (?, ?)", {Bytes{1, 2}, Bytes{3}});
    ASSERT_NE(insert, nullptr);
    EXPECT_TRUE(SqliteDatabase::finalize(insert));
    Statement count = db.exec_with_blobs("select count(*), b from t");
    EXPECT_EQ(SqliteDatabase::column_int(count, 0), 1);
    EXPECT_EQ(SqliteDatabase::column_blob(count, 1), Bytes{3});
    SqliteDatabase::finalize(count);
    EXPECT_EQ(db.exec_with_blobs("not sql"), nullptr);
}

TEST(SqliteDatabase, GetTableGivesTheHeaderThenEveryRow) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    ASSERT_TRUE(db.exec("create table t (a, b); insert into t values (1, NULL); insert into t values (2, 'y')"));
    std::vector<std::string> cells = {"untouched"};
    int32_t rows = -1, columns = -1;
    EXPECT_FALSE(db.get_table("select * from t where a > 5", cells, rows, columns));
    EXPECT_EQ(cells, std::vector<std::string>{"untouched"});
    ASSERT_TRUE(db.get_table("select a, b from t", cells, rows, columns));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(cells, (std::vector<std::string>{"a", "b", "1", "", "2", "y"}));
    std::string error;
    EXPECT_FALSE(db.get_table("select * from nowhere", cells, rows, columns, &error));
    EXPECT_EQ(error, "no such table: nowhere");
}

TEST(SqliteDatabase, SchemaToolkit) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    ASSERT_TRUE(db.create_table("t", {{"a", ColumnType::Integer, 0, 0, ""}}));
    EXPECT_TRUE(db.add_column("t", {"b", ColumnType::VarChar, 20, ColumnFlag::NotNull | ColumnFlag::HasDefault, "'d'"}));
    EXPECT_TRUE(db.exec("insert into t (a) values (1)"));
    Statement statement = db.prepare("select * from t");
    ASSERT_TRUE(SqliteDatabase::next_row(statement));
    EXPECT_EQ(SqliteDatabase::column_text(statement, 1), "d");
    EXPECT_EQ(SqliteDatabase::column_name(statement, 1), "b");
    EXPECT_EQ(SqliteDatabase::column_decltype(statement, 1), "VarChar(20)");
    EXPECT_EQ(SqliteDatabase::column_table_name(statement, 1), "t");
    EXPECT_EQ(SqliteDatabase::column_database_name(statement, 1), "main");
    EXPECT_EQ(SqliteDatabase::data_count(statement), 2);
    EXPECT_EQ(SqliteDatabase::statement_sql(statement), "select * from t");
    EXPECT_TRUE(SqliteDatabase::reset(statement));
    EXPECT_TRUE(SqliteDatabase::clear_bindings(statement));
    SqliteDatabase::finalize(statement);

    auto count = [&](Statement listing) {
        int n = 0;
        while (SqliteDatabase::next_row(listing)) ++n;
        SqliteDatabase::finalize(listing);
        return n;
    };
    EXPECT_TRUE(db.create_index("ix", "t", "a, b"));
    EXPECT_EQ(count(db.list_indexes("t")), 1);
    EXPECT_TRUE(db.drop_index("ix"));
    EXPECT_EQ(count(db.list_indexes("t")), 0);
    EXPECT_TRUE(db.create_view("v", "select a from t", false));
    EXPECT_TRUE(db.create_view("tv", "select b from t", true));
    EXPECT_EQ(count(db.list_views()), 1);  // a temporary view lives in the temp schema
    EXPECT_TRUE(db.drop_view("v"));
    EXPECT_TRUE(db.create_table("log", {{"n", ColumnType::Integer, 0, 0, ""}}));
    EXPECT_TRUE(db.create_trigger("t", "tr", "insert into log values (new.a);", TriggerEvent::Insert, "",
                                  TriggerTiming::After, false));
    EXPECT_TRUE(db.create_trigger("t", "tu", "insert into log values (-1);", TriggerEvent::UpdateOf, "a",
                                  TriggerTiming::Before, false));
    EXPECT_EQ(count(db.list_triggers("t")), 2);
    EXPECT_TRUE(db.exec("insert into t (a) values (7); update t set a = 8 where a = 7"));
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    ASSERT_TRUE(db.get_table("select n from log order by rowid", cells, rows, columns));
    EXPECT_EQ(cells, (std::vector<std::string>{"n", "7", "-1"}));
    EXPECT_TRUE(db.drop_trigger("tr"));
    EXPECT_EQ(count(db.list_triggers("t")), 1);
    EXPECT_TRUE(db.vacuum());
    EXPECT_EQ(table_names(db), (std::vector<std::string>{"t", "log"}));
}

TEST(SqliteDatabase, TransactionsCommitAndRollBack) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    ASSERT_TRUE(db.exec("create table t (a)"));
    ASSERT_TRUE(db.begin());
    ASSERT_TRUE(db.exec("insert into t values (1)"));
    ASSERT_TRUE(db.rollback());
    ASSERT_TRUE(db.begin());
    ASSERT_TRUE(db.exec("insert into t values (2)"));
    ASSERT_TRUE(db.commit());
    EXPECT_FALSE(db.commit());
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    ASSERT_TRUE(db.get_table("select a from t", cells, rows, columns));
    EXPECT_EQ(cells, (std::vector<std::string>{"a", "2"}));
}

TEST(SqliteDatabase, AFailedCommitSaysWhyAndRollsBack) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    // A deferred foreign key is only checked, and refused, at COMMIT.
    ASSERT_TRUE(db.exec("PRAGMA foreign_keys = ON; create table parent (id integer primary key);"
                        "create table child (parent references parent(id) deferrable initially deferred)"));
    ASSERT_TRUE(db.begin());
    ASSERT_TRUE(db.exec("insert into child values (7)"));
    std::string error;
    EXPECT_FALSE(db.commit(&error));
    EXPECT_EQ(error, "FOREIGN KEY constraint failed");
    EXPECT_TRUE(db.begin()) << "no transaction is left open";
    EXPECT_TRUE(db.commit());
    EXPECT_EQ(single_value(db, "select count(*) from child"), "0") << "the row was rolled back";
}

TEST(SqliteDatabase, AClosedDatabaseSaysSoInTheSystemLanguage) {
    SqliteDatabase db;
    std::string error;
    EXPECT_FALSE(db.exec("create table t (a)", &error));
    EXPECT_EQ(error, gb("数据库没有打开"));
    EXPECT_EQ(db.prepare_bound("select ?", {1}, &error), nullptr);
    EXPECT_EQ(error, gb("数据库没有打开"));
}

void reverse_text(sqlite3_context* context, int, sqlite3_value** arguments) {
    std::string text = SqliteDatabase::value_text(arguments[0]);
    std::string out(text.rbegin(), text.rend());
    SqliteDatabase::result_text(context, out + *static_cast<std::string*>(SqliteDatabase::user_data(context)));
}

void describe(sqlite3_context* context, int, sqlite3_value** arguments) {
    sqlite3_value* value = arguments[0];
    switch (SqliteDatabase::value_type(value)) {
    case 1: SqliteDatabase::result_int64(context, SqliteDatabase::value_int64(value) + SqliteDatabase::value_int(value)); break;
    case 2: SqliteDatabase::result_double(context, SqliteDatabase::value_double(value) * 2); break;
    case 4: SqliteDatabase::result_int(context, SqliteDatabase::value_bytes(value)); break;
    default: SqliteDatabase::result_null(context); break;
    }
}

void echo_blob(sqlite3_context* context, int, sqlite3_value** arguments) {
    SqliteDatabase::result_blob(context, SqliteDatabase::value_blob(arguments[0]));
}

TEST(SqliteDatabase, UserFunctions) {
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    std::string suffix = "!";
    ASSERT_TRUE(db.create_function("rev", 1, &suffix, reverse_text));
    ASSERT_TRUE(db.create_function("describe", 1, nullptr, describe));
    ASSERT_TRUE(db.create_function("echo", 1, nullptr, echo_blob));
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    ASSERT_TRUE(db.get_table("select rev('abc'), describe(20), describe(1.5), describe(x'0102'), describe(NULL)",
                             cells, rows, columns));
    EXPECT_EQ(std::vector<std::string>(cells.begin() + 5, cells.end()),
              (std::vector<std::string>{"cba!", "40", "3.0", "2", ""}));
    Statement statement = db.prepare("select echo(x'00ff')");
    ASSERT_TRUE(SqliteDatabase::next_row(statement));
    EXPECT_EQ(SqliteDatabase::column_blob(statement, 0), (Bytes{0, 255}));
    SqliteDatabase::finalize(statement);
}

TEST(SqliteDatabase, AttachBackupAndMove) {
    TempFolder folder;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(std::nullopt, std::nullopt));
    ASSERT_TRUE(db.exec("create table t (a); insert into t values ('x')"));
    int progress_calls = 0;
    ASSERT_TRUE(db.backup_to_file(folder.path() / "copy.db", [&](int32_t, int32_t) { ++progress_calls; }));
    EXPECT_GT(progress_calls, 0);

    const std::string attached = (folder.path() / "copy.db").string();
    ASSERT_TRUE(db.attach_database(attached, "other"));
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    ASSERT_TRUE(db.get_table("select a from other.t", cells, rows, columns));
    EXPECT_EQ(cells, (std::vector<std::string>{"a", "x"}));
    EXPECT_TRUE(db.detach_database("other"));

    SqliteDatabase moved = std::move(db);
    EXPECT_EQ(db.handle(), nullptr);  // NOLINT: the moved-from object is empty by design
    EXPECT_TRUE(moved.table_exists("t"));
    EXPECT_FALSE(SqliteDatabase::libversion().empty());
    EXPECT_TRUE(moved.busy_timeout(100));
    EXPECT_EQ(moved.errcode(), 0);
}

// --- Encryption ---

class EncryptedFile : public ::testing::Test {
protected:
    void SetUp() override {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(file, key, OpenMode::Create));
        ASSERT_TRUE(db.exec("create table t (a); insert into t values ('secret')"));
    }
    TempFolder folder;
    std::filesystem::path file = folder.path() / "data_music.db";
};

TEST_F(EncryptedFile, IsNotAPlainSqliteFile) {
    const std::string bytes = platform::read_file(file).value_or("");
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
}

TEST_F(EncryptedFile, ReopensWithTheKeyOnly) {
    const std::string before = platform::read_file(file).value_or("");
    for (const std::optional<std::string>& wrong : {std::optional<std::string>("wrong"), std::optional<std::string>()}) {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(file, wrong, OpenMode::Create));
        EXPECT_EQ(db.handle(), nullptr);
    }
    EXPECT_EQ(platform::read_file(file).value_or(""), before);

    SqliteDatabase db;
    ASSERT_TRUE(db.open(file, key));
    EXPECT_EQ(table_names(db), std::vector<std::string>{"t"});
}

// The key made ahead on another thread is the one the file was written
// with: the file opens with it, and a wrong password made ahead still fails.
TEST_F(EncryptedFile, AKeyMadeAheadOnAnotherThreadOpensIt) {
    std::thread ahead([this] {
        derive_file_key(file, key);
        derive_file_key(file, "wrong");
        derive_file_key(folder.path() / "missing.db", key);
    });
    ahead.join();
    SqliteDatabase db;
    EXPECT_FALSE(db.open(file, "wrong"));
    ASSERT_TRUE(db.open(file, key));
    EXPECT_EQ(single_value(db, "select a from t"), "secret");
    SqliteDatabase created;
    ASSERT_TRUE(created.open(folder.path() / "missing.db", key, OpenMode::Create));
    EXPECT_TRUE(created.exec("create table t (a)"));
}

TEST_F(EncryptedFile, OpeningReservesNoRoomForPagesNotRead) {
    const sqlite3_int64 before = sqlite3_memory_used();
    SqliteDatabase db;
    ASSERT_TRUE(db.open(file, key));
    EXPECT_LT(sqlite3_memory_used() - before, 1 << 20) << "a batch of 64 KiB pages would be megabytes";
}

TEST_F(EncryptedFile, RefusalIsTraced) {
    TempFolder program;
    std::filesystem::create_directories(program.path() / "BIN" / "config");
    const auto previous = platform::program_folder();
    platform::set_program_folder(program.path());
    SqliteDatabase db;
    EXPECT_FALSE(db.open(file, "wrong", OpenMode::Create));
    platform::set_program_folder(previous);
    const std::string log = platform::read_file(program.path() / "BIN" / "config" / "BUG.log").value_or("");
    EXPECT_NE(log.find("OpenSqldb=NO," + file.string() + ",file is encrypted or is not a database"),
              std::string::npos)
        << log;
}

TEST_F(EncryptedFile, BackupIsEncryptedWithTheSameKey) {
    const auto copy = folder.path() / "copy.db";
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(file, key));
        ASSERT_TRUE(db.backup_to_file(copy));
    }
    const std::string bytes = platform::read_file(copy).value_or("");
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    for (const std::optional<std::string>& wrong : {std::optional<std::string>("wrong"), std::optional<std::string>()}) {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(copy, wrong));
    }
    SqliteDatabase db;
    ASSERT_TRUE(db.open(copy, key));
    EXPECT_EQ(single_value(db, "select a from t"), "secret");
}

TEST_F(EncryptedFile, RekeyChangesThePassword) {
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(file, key));
        ASSERT_TRUE(db.rekey("other"));
    }
    SqliteDatabase db;
    EXPECT_FALSE(db.open(file, key));
    ASSERT_TRUE(db.open(file, "other"));
    EXPECT_TRUE(db.table_exists("t"));
}

TEST(SqliteDatabaseEncryption, PlainFileIsRefusedAndLeftAlone) {
    TempFolder folder;
    const auto file = folder.path() / "plain.db";
    {
        SqliteDatabase plain;
        ASSERT_TRUE(plain.open(file, std::nullopt, OpenMode::Create));
        ASSERT_TRUE(plain.exec("create table t (a); insert into t values (1)"));
    }
    const std::string before = platform::read_file(file).value_or("");
    ASSERT_EQ(before.substr(0, 15), "SQLite format 3");
    SqliteDatabase db;
    EXPECT_FALSE(db.open(file, key, OpenMode::Create));
    EXPECT_EQ(platform::read_file(file).value_or(""), before);
}

// A file as the program made it before: SQLCipher 3's 1024-byte pages.
void make_file_of_earlier_page_size(const std::filesystem::path& file, int rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string setup = "PRAGMA key = '" + key + "'; PRAGMA cipher_page_size = 1024; create table t (a); begin";
    ASSERT_EQ(sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    for (int row = 0; row < rows; ++row)
        sqlite3_exec(db, "insert into t values (hex(randomblob(40)))", nullptr, nullptr, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(SqliteDatabaseEncryption, FilesOfTheEarlierPageSizeOpenAndKeepIt) {
    TempFolder folder;
    for (int rows : {1, 2000}) {
        SCOPED_TRACE(rows);
        const auto file = folder.path() / ("earlier" + std::to_string(rows) + ".db");
        make_file_of_earlier_page_size(file, rows);
        const std::string before = platform::read_file(file).value_or("");
        {
            SqliteDatabase db;
            EXPECT_FALSE(db.open(file, "wrong"));
            ASSERT_TRUE(db.open(file, key));
            EXPECT_EQ(single_value(db, "select count(*) from t"), std::to_string(rows));
            EXPECT_EQ(platform::read_file(file).value_or(""), before) << "reading changes nothing";
            EXPECT_TRUE(db.exec("insert into t values ('new')"));
            EXPECT_EQ(single_value(db, "PRAGMA page_size"), "1024");
            ASSERT_TRUE(db.backup_to_file(folder.path() / "copy.db"));
        }
        SqliteDatabase copy;
        ASSERT_TRUE(copy.open(folder.path() / "copy.db", key));
        EXPECT_EQ(single_value(copy, "select count(*) from t"), std::to_string(rows + 1));
        std::filesystem::remove(folder.path() / "copy.db");
    }
}

TEST(SqliteDatabaseEncryption, NewFilesHaveLargePages) {
    TempFolder folder;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(folder.path() / "new.db", key, OpenMode::Create));
    ASSERT_TRUE(db.exec("create table t (a)"));
    EXPECT_EQ(single_value(db, "PRAGMA page_size"), "65536");
}

TEST(ThreadedSqliteDatabase, ConnectionsOnTwoThreadsWaitForEachOther) {
    TempFolder folder;
    const auto file = folder.path() / "shared.db";
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(file, key, OpenMode::Create));
        ASSERT_TRUE(db.exec("create table t (writer, n)"));
    }
    // Both open before either writes: opening reads a page, and derives the
    // key meanwhile (seconds under sanitizers).
    SqliteDatabase connections[2];
    ASSERT_TRUE(connections[0].open(file, key));
    ASSERT_TRUE(connections[1].open(file, key));
    auto write_rows = [&](int writer, bool* all_written) {
        SqliteDatabase& db = connections[writer - 1];
        *all_written = true;
        for (int n = 0; n < 40 && *all_written; ++n) {
            *all_written = db.begin() && db.exec_bound("insert into t values (?, ?)", {writer, n}) &&
                           db.exec_bound("insert into t values (?, ?)", {writer, -n}) && db.commit();
        }
    };
    bool first = false, second = false;
    std::thread other(write_rows, 1, &first);
    write_rows(2, &second);
    other.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    SqliteDatabase db;
    ASSERT_TRUE(db.open(file, key));
    EXPECT_EQ(single_value(db, "select count(*) from t"), "160");
}

TEST(ThreadedSqliteDatabase, AReadThenWriteTransactionWaitsForTheOtherWriter) {
    TempFolder folder;
    const auto file = folder.path() / "shared.db";
    SqliteDatabase first;
    ASSERT_TRUE(first.open(file, key, OpenMode::Create));
    ASSERT_TRUE(first.exec("create table t (n)"));
    auto read_then_write = [](SqliteDatabase& db, std::string* error) {
        return !single_value(db, "select count(*) from t").empty() && db.exec("insert into t values (1)", error);
    };
    // The second writer opens first: a connection reads its first page (and
    // derives its key, seconds under sanitizers) while it opens.
    SqliteDatabase other;
    ASSERT_TRUE(other.open(file, key));
    ASSERT_TRUE(first.begin());
    ASSERT_TRUE(read_then_write(first, nullptr));

    // The second writer reads, then writes, while the first holds its write:
    // it must wait for the first to commit instead of failing at once.
    std::atomic<bool> second_done{false};
    bool second_written = false;
    std::string second_error;
    std::thread second([&] {
        second_written = other.begin() && read_then_write(other, &second_error) && other.commit(&second_error);
        second_done = true;
    });
    for (int waited_ms = 0; waited_ms < 200 && !second_done; waited_ms += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string first_error;
    EXPECT_TRUE(first.commit(&first_error)) << first_error;
    second.join();
    EXPECT_TRUE(second_written) << second_error;
    EXPECT_EQ(single_value(first, "select count(*) from t"), "2");
}

TEST(SqliteDatabaseEncryption, NewFileIsCreatedAndReadable) {
    TempFolder folder;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(folder.path() / "new.db", key, OpenMode::Create));
    EXPECT_TRUE(table_names(db).empty());
}

}  // namespace
