// SqliteDatabase: one connection to an encrypted SQLite file (SQLCipher).
// Texts in and out are the system's byte texts (GB18030); the library sees
// UTF-8. Every failure is a return value; nothing is shown or thrown.
//
// Threads: one object is one connection and is used by one thread at a time.
// A thread that needs the database beside the UI thread opens its own object
// on the same file; `open` sets a busy timeout so the connections wait for
// each other's writes instead of failing. The object is move-only (a copy
// would close the connection twice), so there is no clone.
//
// Values always travel as bound parameters (exec_bound, prepare_bound);
// names written into statement text go through quote_identifier.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
typedef struct Mem sqlite3_value;  // as the library declares it

using Statement = sqlite3_stmt*;  // nullptr means none; finalize what you receive
using Bytes = std::vector<uint8_t>;

// Codes as written into SQL by column_type_name; other codes have no name.
enum class ColumnType : int32_t {
    Byte = 1, Smallint = 2, Integer = 3, BigInt = 4, Decimal = 5, Double = 6,
    Bit = 7, DateTime = 8, VarChar = 10, Blob = 11, Text = 12,
};

struct ColumnFlag {
    enum : int32_t { PrimaryKey = 1, AutoIncrement = 2, NotNull = 4, HasDefault = 8 };
};

struct ColumnDef {
    std::string name;
    ColumnType type = ColumnType::Integer;
    int32_t size = 0;             // 0 = none, else "(size)" after the type name
    int32_t flags = 0;            // ColumnFlag bits
    std::string default_value;    // an SQL literal written by the program; empty = none
};

// One bound value: NULL, an integer, a real, a text (GB18030) or a blob.
class SqlValue {
public:
    using Value = std::variant<std::monostate, int64_t, double, std::string, Bytes>;
    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int v) : value_(int64_t{v}) {}
    SqlValue(int64_t v) : value_(v) {}
    SqlValue(double v) : value_(v) {}
    SqlValue(std::string text) : value_(std::move(text)) {}
    SqlValue(std::string_view text) : value_(std::string(text)) {}
    SqlValue(const char* text) : value_(std::string(text)) {}
    SqlValue(Bytes blob) : value_(std::move(blob)) {}
    const Value& value() const { return value_; }

private:
    Value value_;
};

enum class OpenMode { Existing, Create };
enum class TriggerTiming { None = 0, Before = 1, After = 2 };
enum class TriggerEvent { Insert = 0, Delete = 1, Update = 2, UpdateOf = 3 };

using SqlFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
using SqlFinal = void (*)(sqlite3_context*);

class SqliteDatabase {
public:
    static constexpr int default_busy_timeout_ms = 5000;

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return connection_; }
    // Takes ownership of an open connection; false for none. Its key is not
    // known here, so backup_to_file copies it without one.
    bool attach_handle(sqlite3* connection);

    // No file opens ":memory:". With a key, one read proves the key before
    // true is returned; a file the key cannot read is closed untouched (and
    // traced), never recreated. Any connection already open is closed first.
    // New encrypted files get 64 KiB pages; files made with SQLCipher 3's
    // 1024-byte pages open as well and keep them.
    bool open(const std::optional<std::filesystem::path>& file, const std::optional<std::string>& key,
              OpenMode mode = OpenMode::Existing);
    bool close();  // false when nothing was open or the library refused
    bool rekey(std::string_view key);

    int32_t errcode() const;
    std::string errmsg() const;
    static std::string libversion();
    bool busy_timeout(int32_t milliseconds);

    Statement prepare(std::string_view sql);
    // Prepares one statement and binds `values` to ?1, ?2, ...; nullptr on failure.
    Statement prepare_bound(std::string_view sql, const std::vector<SqlValue>& values, std::string* error = nullptr);
    // Runs one statement with bound values to its end; the statement is
    // prepared once and kept for the next call with the same text.
    bool exec_bound(std::string_view sql, const std::vector<SqlValue>& values, std::string* error = nullptr);
    static bool bind_values(Statement statement, const std::vector<SqlValue>& values);
    static std::string statement_sql(Statement statement);
    static bool bind_blob(Statement statement, int32_t index, const Bytes& bytes);
    static bool clear_bindings(Statement statement);
    static int32_t step_code(Statement statement);

    // Runs every statement of `sql` in order and stops at the first failure.
    // `error` gets the library's message, or the empty text on success.
    bool exec(std::string_view sql, std::string* error = nullptr);
    // Prepares, binds up to five blobs to ?1..?5, steps once and hands the
    // statement over (not stepped when a bind fails).
    Statement exec_with_blobs(std::string_view sql, const std::vector<Bytes>& blobs = {});
    // The header row (column names) first, then every result row; false for
    // a failure or an empty result, which leaves the outputs as they were.
    bool get_table(std::string_view sql, std::vector<std::string>& cells, int32_t& rows, int32_t& columns,
                   std::string* error = nullptr);

    static bool finalize(Statement statement);
    static bool reset(Statement statement);
    static bool next_row(Statement statement);  // true on SQLITE_ROW
    static int32_t data_count(Statement statement);
    static int32_t column_count(Statement statement);
    static int32_t column_bytes(Statement statement, int32_t column);
    static std::string column_name(Statement statement, int32_t column);
    static std::string column_table_name(Statement statement, int32_t column);
    static std::string column_database_name(Statement statement, int32_t column);
    static int32_t column_index(Statement statement, std::string_view name);  // -1 when none
    static std::string column_decltype(Statement statement, int32_t column);
    static int32_t column_type(Statement statement, int32_t column);
    // Readers of a column the row does not have give 0 / empty.
    static std::string column_text(Statement statement, int32_t column);
    static int32_t column_int(Statement statement, int32_t column);
    static float column_float(Statement statement, int32_t column);
    static double column_double(Statement statement, int32_t column);
    static int64_t column_int64(Statement statement, int32_t column);
    static Bytes column_blob(Statement statement, int32_t column);

    Statement list_tables();  // column 0 name, 1 CREATE text; sqlite_sequence left out
    Statement list_indexes(std::string_view table);
    Statement list_views();
    Statement list_triggers(std::string_view table);
    bool table_exists(std::string_view table);

    static std::string column_type_name(ColumnType type);
    static std::string column_flags_text(int32_t flags);
    bool create_table(std::string_view table, const std::vector<ColumnDef>& columns, std::string* error = nullptr);
    bool delete_all_rows(std::string_view table, std::string* error = nullptr);
    bool drop_table(std::string_view table, std::string* error = nullptr);
    bool rename_table(std::string_view old_name, std::string_view new_name, std::string* error = nullptr);
    bool add_column(std::string_view table, const ColumnDef& column, std::string* error = nullptr);
    bool create_index(std::string_view index, std::string_view table, std::string_view columns,
                      std::string* error = nullptr);
    bool drop_index(std::string_view index, std::string* error = nullptr);
    bool create_view(std::string_view view, std::string_view select, bool temporary, std::string* error = nullptr);
    bool drop_view(std::string_view view, std::string* error = nullptr);
    bool create_trigger(std::string_view table, std::string_view trigger, std::string_view body, TriggerEvent event,
                        std::string_view columns, TriggerTiming timing, bool temporary,
                        std::string* error = nullptr);
    bool drop_trigger(std::string_view trigger, std::string* error = nullptr);

    // BEGIN IMMEDIATE: the transaction takes the write lock at once, waiting
    // (busy timeout) for another connection's write, so a read followed by a
    // write can never meet a lock it would not wait for.
    bool begin();
    // A commit that fails rolls the transaction back; `error` gets the reason.
    bool commit(std::string* error = nullptr);
    bool rollback();
    void interrupt();
    bool vacuum(std::string* error = nullptr);
    int32_t changes() const;
    bool attach_database(std::string_view file, std::string_view alias, std::string* error = nullptr);
    bool detach_database(std::string_view alias, std::string* error = nullptr);

    // The copy is encrypted with this connection's key and cipher settings.
    using BackupProgress = std::function<void(int32_t remaining, int32_t page_count)>;
    bool backup_to_file(const std::filesystem::path& file, const BackupProgress& progress = {},
                        std::string_view schema = "main");

    bool create_function(std::string_view name, int32_t argument_count, void* user_data, SqlFunction function,
                         SqlFunction step = nullptr, SqlFinal final = nullptr);
    static void* user_data(sqlite3_context* context);
    static int32_t value_type(sqlite3_value* value);
    static int32_t value_bytes(sqlite3_value* value);
    static std::string value_text(sqlite3_value* value);
    static Bytes value_blob(sqlite3_value* value);
    static double value_double(sqlite3_value* value);
    static int32_t value_int(sqlite3_value* value);
    static int64_t value_int64(sqlite3_value* value);
    // Results are copied by the library before these return.
    static void result_text(sqlite3_context* context, std::string_view text);
    static void result_blob(sqlite3_context* context, const Bytes& bytes);
    static void result_int(sqlite3_context* context, int32_t value);
    static void result_int64(sqlite3_context* context, int64_t value);
    static void result_double(sqlite3_context* context, double value);
    static void result_null(sqlite3_context* context);

private:
    static constexpr size_t max_cached_statements = 32;

    bool exec_dropping_error(std::string_view sql);
    Statement prepare_one(std::string_view sql, std::string* error);
    void clear_statement_cache();

    // What an encrypted connection was opened with, for copies made by backup_to_file.
    struct Cipher {
        std::string key;
        int page_size = 0;
    };

    sqlite3* connection_ = nullptr;
    std::optional<Cipher> cipher_;
    std::unordered_map<std::string, sqlite3_stmt*> statement_cache_;  // exec_bound's, by statement text
};

// Makes the key `open` makes for `file` with `password`, so that the file's
// first open finds it made: any thread may call it ahead of that open. Does
// nothing for a file that is missing or has no salt yet. The key is kept in
// memory only, never written anywhere.
void derive_file_key(const std::filesystem::path& file, const std::string& password);

// The text every operation on a closed database reports, in the system's code
// page: it reaches the user's message boxes.
std::string database_not_open_text();

// A name as it may stand in statement text: a plain identifier that is no
// SQL keyword stays as it is; anything else is double-quoted with embedded
// quotes doubled.
std::string quote_identifier(std::string_view name);
