#include "library/sqlite_database.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

#include "framework/settings.h"
#include "library/sqlcipher_library.h"
#include "platform/code_page.h"

namespace {

// Every call is made with a connection, statement or value the library gave,
// or after sqlcipher_library() was checked: it is loaded by then.
const SqlcipherLibrary& sqlite() { return *sqlcipher_library(); }

std::string to_system(const void* utf8, int bytes) {
    if (utf8 == nullptr || bytes <= 0) return {};
    return platform::utf8_to_gb18030({static_cast<const char*>(utf8), static_cast<size_t>(bytes)});
}

std::string to_system(const char* utf8) {
    return utf8 ? platform::utf8_to_gb18030(utf8) : std::string();
}

void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// New files have the largest pages SQLite allows: every page read costs the
// cipher a fixed set-up besides its bytes, and a song list is read whole.
// Files made before keep their 1024-byte pages.
constexpr int new_file_page_size = 65536;
constexpr int earlier_page_size = 1024;

// Room for every page of a large song list (100,000 songs take 11 MB), so
// loading it again decrypts nothing. Only pages read take memory.
constexpr int cache_kib = 32 * 1024;

// SQLite reserves room for a batch of pages with each page cache; at 64 KiB
// a page that is megabytes before anything is read. Pages then come one at a
// time as they are read. Only possible before the library's first use.
void allocate_pages_as_read() {
    static const int configured = sqlite().sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    (void)configured;
}

void run_pragma(sqlite3* db, const std::string& pragma) {
    sqlite().sqlite3_exec(db, ("PRAGMA " + pragma).c_str(), nullptr, nullptr, nullptr);
}

// Gives a new connection the password and the cipher settings of the
// program's files.
void apply_key(sqlite3* db, const std::string& key, int page_size) {
    sqlite().sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    // Keep SQLCipher 3's page format under SQLCipher 4, so files made now
    // still open after an upgrade (SQLCipher 3 ignores the pragma).
    run_pragma(db, "cipher_compatibility = 3");
    run_pragma(db, "cipher_page_size = " + std::to_string(page_size));
}

// SQLCipher 3 makes a file's page key from the password and the salt in the
// file's first 16 bytes (PBKDF2-HMAC-SHA1, 64,000 rounds): tens of
// milliseconds for every connection. The program opens each file from
// several connections with one password, so each key is made once and
// given to the library raw; a key being made is waited for, not made again,
// while other files' keys are made beside it. A file with no salt yet takes
// the password.
std::optional<std::string> raw_key(const std::filesystem::path& file, const std::string& password) {
    constexpr int kdf_rounds = 64000;
    std::array<unsigned char, 16> salt{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(salt.data()), salt.size())) return std::nullopt;
    struct Key {
        std::once_flag made;
        std::string raw;  // empty when the derivation failed
    };
    // Never destroyed: a worker may still be deriving a key when the program ends.
    static std::mutex& mutex = *new std::mutex;
    static auto& keys = *new std::map<std::pair<std::string, std::string>, Key>;  // by password and salt
    Key* key = nullptr;
    {
        std::lock_guard lock(mutex);
        key = &keys[{password, std::string(salt.begin(), salt.end())}];  // map nodes never move
    }
    std::call_once(key->made, [&] {
        std::array<unsigned char, 32> bytes{};
        if (!sqlcipher_library() ||
            sqlite().PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                                            static_cast<int>(salt.size()), kdf_rounds, static_cast<int>(bytes.size()),
                                            bytes.data()) != 1)
            return;
        key->raw = "x'";
        for (unsigned char byte : bytes) key->raw += "0123456789ABCDEF"[byte >> 4], key->raw += "0123456789ABCDEF"[byte & 15];
        key->raw += "'";
    });
    if (key->raw.empty()) return std::nullopt;
    return key->raw;
}

// The key is only checked when a page is read: one read proves it.
int read_first_page(sqlite3* db) {
    sqlite3_stmt* probe = nullptr;
    int result = sqlite().sqlite3_prepare_v2(db, "select count(*) from sqlite_master", -1, &probe, nullptr);
    if (result == SQLITE_OK) result = sqlite().sqlite3_step(probe);
    sqlite().sqlite3_finalize(probe);
    return result;
}

bool has_column(Statement statement, int32_t column) {
    return statement && column >= 0 && column < sqlite().sqlite3_column_count(statement);
}

constexpr std::array<std::string_view, 147> sql_keywords = {
    "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYZE", "AND", "AS", "ASC", "ATTACH",
    "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST", "CHECK", "COLLATE",
    "COLUMN", "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE", "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE", "DESC",
    "DETACH", "DISTINCT", "DO", "DROP", "EACH", "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE",
    "EXISTS", "EXPLAIN", "FAIL", "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FROM", "FULL",
    "GENERATED", "GLOB", "GROUP", "GROUPS", "HAVING", "IF", "IGNORE", "IMMEDIATE", "IN", "INDEX", "INDEXED",
    "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LAST",
    "LEFT", "LIKE", "LIMIT", "MATCH", "MATERIALIZED", "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL", "NULL",
    "NULLS", "OF", "OFFSET", "ON", "OR", "ORDER", "OTHERS", "OUTER", "OVER", "PARTITION", "PLAN", "PRAGMA",
    "PRECEDING", "PRIMARY", "QUERY", "RAISE", "RANGE", "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX",
    "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RETURNING", "RIGHT", "ROLLBACK", "ROW", "ROWS",
    "SAVEPOINT", "SELECT", "SET", "TABLE", "TEMP", "TEMPORARY", "THEN", "TIES", "TO", "TRANSACTION",
    "TRIGGER", "UNBOUNDED", "UNION", "UNIQUE", "UPDATE", "USING", "VACUUM", "VALUES", "VIEW", "VIRTUAL",
    "WHEN", "WHERE", "WINDOW", "WITH", "WITHOUT",
};

bool is_keyword(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::find(sql_keywords.begin(), sql_keywords.end(), upper) != sql_keywords.end();
}

bool is_plain_identifier(std::string_view name) {
    if (name.empty()) return false;
    auto word_byte = [](unsigned char b) { return b >= 0x80 || b == '_' || std::isalnum(b); };
    if (std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return word_byte(static_cast<unsigned char>(c)); }) &&
           !is_keyword(name);
}

// "a, b" -> "a,b" with each name quoted as needed.
std::string quote_column_list(std::string_view columns) {
    std::string out;
    size_t start = 0;
    while (start <= columns.size()) {
        size_t comma = columns.find(',', start);
        if (comma == std::string_view::npos) comma = columns.size();
        std::string_view name = columns.substr(start, comma - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (start > 0) out += ',';
        out += quote_identifier(name);
        start = comma + 1;
    }
    return out;
}

}  // namespace

void derive_file_key(const std::filesystem::path& file, const std::string& password) { raw_key(file, password); }

std::string database_not_open_text() { return platform::utf8_to_gb18030("数据库没有打开"); }

std::string quote_identifier(std::string_view name) {
    if (is_plain_identifier(name)) return std::string(name);
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

SqliteDatabase::~SqliteDatabase() { close(); }

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)),
      cipher_(std::exchange(other.cipher_, std::nullopt)),
      statement_cache_(std::exchange(other.statement_cache_, {})) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        close();
        connection_ = std::exchange(other.connection_, nullptr);
        cipher_ = std::exchange(other.cipher_, std::nullopt);
        statement_cache_ = std::exchange(other.statement_cache_, {});
    }
    return *this;
}

bool SqliteDatabase::attach_handle(sqlite3* connection) {
    if (connection == nullptr) return false;
    close();
    connection_ = connection;
    return true;
}

bool SqliteDatabase::open(const std::optional<std::filesystem::path>& file, const std::optional<std::string>& key,
                          OpenMode mode) {
    close();
    const std::string name = file ? file->string() : std::string(":memory:");
    // One thread at a time uses a connection, so the library need not lock
    // it on every call (a song list's load makes a dozen calls a row).
    const int flags = (mode == OpenMode::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX;
    if (!sqlcipher_library()) {
        write_trace("OpenSqldb", "NO," + platform::utf8_to_gb18030(name) + ",SQLCipher cannot be loaded");
        return false;
    }
    sqlite3* db = nullptr;
    allocate_pages_as_read();
    if (sqlite().sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite().sqlite3_close(db);
        return false;
    }
    sqlite().sqlite3_busy_timeout(db, default_busy_timeout_ms);
    std::optional<Cipher> cipher;
    if (key) cipher = Cipher{*key, new_file_page_size};
    if (cipher) {
        const std::optional<std::string> raw = file ? raw_key(*file, cipher->key) : std::nullopt;
        apply_key(db, raw.value_or(cipher->key), cipher->page_size);
    }
    // Read once now, so a file this key cannot read is refused here and never
    // written to. A file of the earlier page size fails the first read; the
    // second read reuses the key derived for the first.
    int read = read_first_page(db);
    if (cipher && read == SQLITE_NOTADB) {
        cipher->page_size = earlier_page_size;
        run_pragma(db, "cipher_page_size = " + std::to_string(earlier_page_size));
        read = read_first_page(db);
    }
    if (read != SQLITE_ROW) {
        write_trace("OpenSqldb",
                    "NO," + platform::utf8_to_gb18030(name) + "," + to_system(sqlite().sqlite3_errmsg(db)));
        sqlite().sqlite3_close(db);
        return false;
    }
    run_pragma(db, "cache_size = -" + std::to_string(cache_kib));
    connection_ = db;
    cipher_ = std::move(cipher);
    return true;
}

bool SqliteDatabase::close() {
    if (connection_ == nullptr) return false;
    clear_statement_cache();
    const int result = sqlite().sqlite3_close_v2(connection_);
    connection_ = nullptr;
    cipher_.reset();
    return result == SQLITE_OK;
}

bool SqliteDatabase::rekey(std::string_view key) {
    if (!connection_ || sqlite().sqlite3_rekey(connection_, key.data(), static_cast<int>(key.size())) != SQLITE_OK)
        return false;
    if (cipher_) cipher_->key = std::string(key);
    return true;
}

int32_t SqliteDatabase::errcode() const { return connection_ ? sqlite().sqlite3_errcode(connection_) : 0; }

std::string SqliteDatabase::errmsg() const {
    return connection_ ? to_system(sqlite().sqlite3_errmsg(connection_)) : "";
}

std::string SqliteDatabase::libversion() { return sqlcipher_library() ? sqlite().sqlite3_libversion() : ""; }

bool SqliteDatabase::busy_timeout(int32_t milliseconds) {
    return connection_ && sqlite().sqlite3_busy_timeout(connection_, milliseconds) == SQLITE_OK;
}

Statement SqliteDatabase::prepare(std::string_view sql) {
    if (connection_ == nullptr) return nullptr;
    const std::string text = platform::gb18030_to_utf8(sql);
    sqlite3_stmt* statement = nullptr;
    if (sqlite().sqlite3_prepare_v2(connection_, text.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite().sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

Statement SqliteDatabase::prepare_one(std::string_view sql, std::string* error) {
    if (connection_ == nullptr) {
        set_error(error, database_not_open_text());
        return nullptr;
    }
    const std::string text = platform::gb18030_to_utf8(sql);
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite().sqlite3_prepare_v2(connection_, text.c_str(), -1, &statement, &tail) != SQLITE_OK ||
        statement == nullptr) {
        set_error(error, statement ? errmsg() : (errcode() ? errmsg() : "empty statement"));
        sqlite().sqlite3_finalize(statement);
        return nullptr;
    }
    // One statement only: a second one could not have its values bound.
    if (tail && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        set_error(error, "more than one statement");
        sqlite().sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

Statement SqliteDatabase::prepare_bound(std::string_view sql, const std::vector<SqlValue>& values,
                                        std::string* error) {
    sqlite3_stmt* statement = prepare_one(sql, error);
    if (statement == nullptr) return nullptr;
    if (!bind_values(statement, values)) {
        set_error(error, "values do not match the statement's parameters");
        sqlite().sqlite3_finalize(statement);
        return nullptr;
    }
    set_error(error, "");
    return statement;
}

// A statement run again and again (one insert per song) is prepared once.
bool SqliteDatabase::exec_bound(std::string_view sql, const std::vector<SqlValue>& values, std::string* error) {
    auto cached = statement_cache_.find(std::string(sql));
    sqlite3_stmt* statement = cached != statement_cache_.end() ? cached->second : nullptr;
    if (statement == nullptr) {
        statement = prepare_one(sql, error);
        if (statement == nullptr) return false;
        if (statement_cache_.size() >= max_cached_statements) clear_statement_cache();
        statement_cache_.emplace(std::string(sql), statement);
    }
    if (!bind_values(statement, values)) {
        set_error(error, "values do not match the statement's parameters");
        sqlite().sqlite3_clear_bindings(statement);
        return false;
    }
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) result = sqlite().sqlite3_step(statement);
    const bool done = result == SQLITE_DONE;
    set_error(error, done ? std::string() : errmsg());
    sqlite().sqlite3_reset(statement);
    sqlite().sqlite3_clear_bindings(statement);
    return done;
}

void SqliteDatabase::clear_statement_cache() {
    for (const auto& [sql, statement] : statement_cache_) sqlite().sqlite3_finalize(statement);
    statement_cache_.clear();
}

bool SqliteDatabase::bind_values(Statement statement, const std::vector<SqlValue>& values) {
    if (statement == nullptr || sqlite().sqlite3_bind_parameter_count(statement) != static_cast<int>(values.size()))
        return false;
    for (size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const int result = std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    return sqlite().sqlite3_bind_null(statement, index);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    return sqlite().sqlite3_bind_int64(statement, index, value);
                } else if constexpr (std::is_same_v<T, double>) {
                    return sqlite().sqlite3_bind_double(statement, index, value);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    const std::string text = platform::gb18030_to_utf8(value);
                    return sqlite().sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                                      SQLITE_TRANSIENT);
                } else {
                    if (value.empty()) return sqlite().sqlite3_bind_zeroblob(statement, index, 0);
                    return sqlite().sqlite3_bind_blob(statement, index, value.data(), static_cast<int>(value.size()),
                                                      SQLITE_TRANSIENT);
                }
            },
            values[i].value());
        if (result != SQLITE_OK) return false;
    }
    return true;
}

std::string SqliteDatabase::statement_sql(Statement statement) {
    return statement ? to_system(sqlite().sqlite3_sql(statement)) : "";
}

bool SqliteDatabase::bind_blob(Statement statement, int32_t index, const Bytes& bytes) {
    if (statement == nullptr) return false;
    if (bytes.empty()) return sqlite().sqlite3_bind_zeroblob(statement, index, 0) == SQLITE_OK;
    return sqlite().sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                                      SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteDatabase::clear_bindings(Statement statement) {
    return statement && sqlite().sqlite3_clear_bindings(statement) == SQLITE_OK;
}

int32_t SqliteDatabase::step_code(Statement statement) {
    return statement ? sqlite().sqlite3_step(statement) : SQLITE_ERROR;
}

bool SqliteDatabase::exec(std::string_view sql, std::string* error) {
    if (connection_ == nullptr) {
        set_error(error, database_not_open_text());
        return false;
    }
    char* message = nullptr;
    const int result =
        sqlite().sqlite3_exec(connection_, platform::gb18030_to_utf8(sql).c_str(), nullptr, nullptr, &message);
    set_error(error, to_system(message));
    sqlite().sqlite3_free(message);
    return result == SQLITE_OK;
}

Statement SqliteDatabase::exec_with_blobs(std::string_view sql, const std::vector<Bytes>& blobs) {
    sqlite3_stmt* statement = prepare(sql);
    if (statement == nullptr) return nullptr;
    const size_t count = std::min<size_t>(blobs.size(), 5);
    for (size_t i = 0; i < count; ++i) {
        if (!bind_blob(statement, static_cast<int32_t>(i) + 1, blobs[i])) return statement;
    }
    sqlite().sqlite3_step(statement);
    return statement;
}

bool SqliteDatabase::get_table(std::string_view sql, std::vector<std::string>& cells, int32_t& rows,
                               int32_t& columns, std::string* error) {
    if (connection_ == nullptr) return false;
    char** result = nullptr;
    int row_count = 0;
    int column_count = 0;
    char* message = nullptr;
    if (sqlite().sqlite3_get_table(connection_, platform::gb18030_to_utf8(sql).c_str(), &result, &row_count,
                                   &column_count, &message) != SQLITE_OK) {
        set_error(error, to_system(message));
        sqlite().sqlite3_free(message);
        sqlite().sqlite3_free_table(result);
        return false;
    }
    if (row_count * column_count == 0) {
        sqlite().sqlite3_free_table(result);
        return false;
    }
    std::vector<std::string> copy;
    const size_t total = static_cast<size_t>(row_count + 1) * static_cast<size_t>(column_count);
    copy.reserve(total);
    for (size_t i = 0; i < total; ++i) copy.push_back(to_system(result[i]));
    sqlite().sqlite3_free_table(result);
    cells = std::move(copy);
    rows = row_count;
    columns = column_count;
    set_error(error, "");
    return true;
}

bool SqliteDatabase::finalize(Statement statement) {
    return statement && sqlite().sqlite3_finalize(statement) == SQLITE_OK;
}

bool SqliteDatabase::reset(Statement statement) { return statement && sqlite().sqlite3_reset(statement) == SQLITE_OK; }

bool SqliteDatabase::next_row(Statement statement) {
    return statement && sqlite().sqlite3_step(statement) == SQLITE_ROW;
}

int32_t SqliteDatabase::data_count(Statement statement) {
    return statement ? sqlite().sqlite3_data_count(statement) : 0;
}

int32_t SqliteDatabase::column_count(Statement statement) {
    return statement ? sqlite().sqlite3_column_count(statement) : 0;
}

int32_t SqliteDatabase::column_bytes(Statement statement, int32_t column) {
    return statement && has_column(statement, column) ? sqlite().sqlite3_column_bytes(statement, column) : 0;
}

std::string SqliteDatabase::column_name(Statement statement, int32_t column) {
    return statement && has_column(statement, column) ? to_system(sqlite().sqlite3_column_name(statement, column)) : "";
}

std::string SqliteDatabase::column_table_name(Statement statement, int32_t column) {
    return statement && has_column(statement, column) ? to_system(sqlite().sqlite3_column_table_name(statement, column))
                                                      : "";
}

std::string SqliteDatabase::column_database_name(Statement statement, int32_t column) {
    return statement && has_column(statement, column)
               ? to_system(sqlite().sqlite3_column_database_name(statement, column))
               : "";
}

int32_t SqliteDatabase::column_index(Statement statement, std::string_view name) {
    const int32_t count = column_count(statement);
    for (int32_t column = 0; column < count; ++column) {
        if (column_name(statement, column) == name) return column;
    }
    return -1;
}

std::string SqliteDatabase::column_decltype(Statement statement, int32_t column) {
    return statement && has_column(statement, column) ? to_system(sqlite().sqlite3_column_decltype(statement, column))
                                                      : "";
}

int32_t SqliteDatabase::column_type(Statement statement, int32_t column) {
    return statement && has_column(statement, column) ? sqlite().sqlite3_column_type(statement, column) : 0;
}

std::string SqliteDatabase::column_text(Statement statement, int32_t column) {
    if (!has_column(statement, column)) return {};
    const unsigned char* text = sqlite().sqlite3_column_text(statement, column);
    return text ? to_system(text, sqlite().sqlite3_column_bytes(statement, column)) : std::string();
}

int32_t SqliteDatabase::column_int(Statement statement, int32_t column) {
    return has_column(statement, column) ? sqlite().sqlite3_column_int(statement, column) : 0;
}

float SqliteDatabase::column_float(Statement statement, int32_t column) {
    return static_cast<float>(column_double(statement, column));
}

double SqliteDatabase::column_double(Statement statement, int32_t column) {
    return has_column(statement, column) ? sqlite().sqlite3_column_double(statement, column) : 0.0;
}

int64_t SqliteDatabase::column_int64(Statement statement, int32_t column) {
    return has_column(statement, column) ? sqlite().sqlite3_column_int64(statement, column) : 0;
}

Bytes SqliteDatabase::column_blob(Statement statement, int32_t column) {
    if (!has_column(statement, column)) return {};
    const auto* data = static_cast<const uint8_t*>(sqlite().sqlite3_column_blob(statement, column));
    const int size = sqlite().sqlite3_column_bytes(statement, column);
    return data && size > 0 ? Bytes(data, data + size) : Bytes();
}

Statement SqliteDatabase::list_tables() {
    return prepare("select tbl_name,sql from sqlite_master where type='table' and tbl_name<>'sqlite_sequence'");
}

Statement SqliteDatabase::list_indexes(std::string_view table) {
    return prepare_bound("select name,sql from sqlite_master where type='index' and tbl_name=?", {table});
}

Statement SqliteDatabase::list_views() { return prepare("select name,sql from sqlite_master where type='view'"); }

Statement SqliteDatabase::list_triggers(std::string_view table) {
    return prepare_bound("select name,sql from sqlite_master where type='trigger' and tbl_name=?", {table});
}

bool SqliteDatabase::table_exists(std::string_view table) {
    sqlite3_stmt* statement =
        prepare_bound("select count(*) from sqlite_master where type='table' and tbl_name=?", {table});
    const bool exists = next_row(statement) && column_int(statement, 0) != 0;
    finalize(statement);
    return exists;
}

std::string SqliteDatabase::column_type_name(ColumnType type) {
    switch (type) {
    case ColumnType::Byte: return "Byte";
    case ColumnType::Smallint: return "Smallint";
    case ColumnType::Integer: return "Integer";
    case ColumnType::BigInt: return "BigInt";
    case ColumnType::Decimal: return "Decimal";
    case ColumnType::Double: return "Double";
    case ColumnType::Bit: return "Bit";
    case ColumnType::DateTime: return "DateTime";
    case ColumnType::VarChar: return "VarChar";
    case ColumnType::Blob: return "Blob";
    case ColumnType::Text: return "Text";
    }
    return {};
}

std::string SqliteDatabase::column_flags_text(int32_t flags) {
    std::string text;
    if (flags & ColumnFlag::PrimaryKey) text = "Primary Key";
    if (flags & ColumnFlag::AutoIncrement) text += " AutoIncrement";
    if (flags & ColumnFlag::NotNull) text += " Not Null";
    return text;
}

bool SqliteDatabase::create_table(std::string_view table, const std::vector<ColumnDef>& columns,
                                  std::string* error) {
    std::string sql = "create table " + quote_identifier(table);
    if (!columns.empty()) {
        sql += " (";
        for (size_t i = 0; i < columns.size(); ++i) {
            const ColumnDef& column = columns[i];
            if (i > 0) sql += ',';
            sql += quote_identifier(column.name) + " " + column_type_name(column.type);
            if (column.size != 0) sql += "(" + std::to_string(column.size) + ")";
            if (column.flags != 0) sql += " " + column_flags_text(column.flags);
            if (!column.default_value.empty()) sql += " Default " + column.default_value;
        }
        sql += ")";
    }
    return exec(sql, error);
}

bool SqliteDatabase::delete_all_rows(std::string_view table, std::string* error) {
    return exec("delete from " + quote_identifier(table), error);
}

bool SqliteDatabase::drop_table(std::string_view table, std::string* error) {
    // Statements kept for the table could only fail from now on, and would
    // still start running first.
    clear_statement_cache();
    return exec("drop table if exists " + quote_identifier(table), error);
}

bool SqliteDatabase::rename_table(std::string_view old_name, std::string_view new_name, std::string* error) {
    return exec("alter table " + quote_identifier(old_name) + " rename to " + quote_identifier(new_name), error);
}

bool SqliteDatabase::add_column(std::string_view table, const ColumnDef& column, std::string* error) {
    std::string sql = "alter table " + quote_identifier(table) + " add column " + quote_identifier(column.name) +
                      " " + column_type_name(column.type);
    if (column.type == ColumnType::VarChar && column.size != 0) sql += "(" + std::to_string(column.size) + ")";
    if (column.flags != 0) {
        sql += " " + column_flags_text(column.flags);
        if (column.flags & ColumnFlag::HasDefault) sql += " Default " + column.default_value;
    }
    return exec(sql, error);
}

bool SqliteDatabase::create_index(std::string_view index, std::string_view table, std::string_view columns,
                                  std::string* error) {
    return exec("create index if not exists " + quote_identifier(index) + " on " + quote_identifier(table) + "(" +
                    quote_column_list(columns) + ")",
                error);
}

bool SqliteDatabase::drop_index(std::string_view index, std::string* error) {
    return exec("drop index if exists " + quote_identifier(index), error);
}

bool SqliteDatabase::create_view(std::string_view view, std::string_view select, bool temporary,
                                 std::string* error) {
    return exec(std::string("CREATE ") + (temporary ? "TEMPORARY " : "") + "VIEW " + quote_identifier(view) +
                    " AS " + std::string(select),
                error);
}

bool SqliteDatabase::drop_view(std::string_view view, std::string* error) {
    return exec("DROP VIEW " + quote_identifier(view), error);
}

bool SqliteDatabase::create_trigger(std::string_view table, std::string_view trigger, std::string_view body,
                                    TriggerEvent event, std::string_view columns, TriggerTiming timing,
                                    bool temporary, std::string* error) {
    std::string sql = std::string("CREATE ") + (temporary ? "TEMPORARY " : "") + "TRIGGER " +
                      quote_identifier(trigger) + " ";
    if (timing == TriggerTiming::Before) sql += "BEFORE ";
    if (timing == TriggerTiming::After) sql += "AFTER ";
    switch (event) {
    case TriggerEvent::Insert: sql += "INSERT "; break;
    case TriggerEvent::Delete: sql += "DELETE "; break;
    case TriggerEvent::Update: sql += "UPDATE "; break;
    case TriggerEvent::UpdateOf: sql += "UPDATE OF " + quote_column_list(columns) + " "; break;
    }
    sql += "ON " + quote_identifier(table) + " BEGIN " + std::string(body) + " END";
    return exec(sql, error);
}

bool SqliteDatabase::drop_trigger(std::string_view trigger, std::string* error) {
    return exec("DROP TRIGGER " + quote_identifier(trigger), error);
}

bool SqliteDatabase::exec_dropping_error(std::string_view sql) { return exec(sql, nullptr); }

bool SqliteDatabase::begin() { return exec_dropping_error("BEGIN IMMEDIATE"); }

bool SqliteDatabase::commit(std::string* error) {
    if (exec("COMMIT", error)) return true;
    // A refused COMMIT (a deferred constraint, a lock past the busy timeout)
    // leaves the transaction open: end it, so no later statement joins it.
    if (connection_ && sqlite().sqlite3_get_autocommit(connection_) == 0) rollback();
    return false;
}

bool SqliteDatabase::rollback() { return exec_dropping_error("ROLLBACK"); }

void SqliteDatabase::interrupt() {
    if (connection_) sqlite().sqlite3_interrupt(connection_);
}

bool SqliteDatabase::vacuum(std::string* error) { return exec("VACUUM", error); }

int32_t SqliteDatabase::changes() const { return connection_ ? sqlite().sqlite3_changes(connection_) : 0; }

bool SqliteDatabase::attach_database(std::string_view file, std::string_view alias, std::string* error) {
    return exec_bound("Attach Database ? as " + quote_identifier(alias), {file}, error);
}

bool SqliteDatabase::detach_database(std::string_view alias, std::string* error) {
    return exec("Detach Database " + quote_identifier(alias), error);
}

bool SqliteDatabase::backup_to_file(const std::filesystem::path& file, const BackupProgress& progress,
                                    std::string_view schema) {
    if (connection_ == nullptr) return false;
    sqlite3* target = nullptr;
    if (sqlite().sqlite3_open(file.string().c_str(), &target) != SQLITE_OK) {
        sqlite().sqlite3_close(target);
        return false;
    }
    if (cipher_) apply_key(target, cipher_->key, cipher_->page_size);
    sqlite3_backup* backup = sqlite().sqlite3_backup_init(target, "main", connection_, std::string(schema).c_str());
    if (backup == nullptr) {
        sqlite().sqlite3_close(target);
        return false;
    }
    int result = SQLITE_OK;
    do {
        result = sqlite().sqlite3_backup_step(backup, 5);
        if (progress) progress(sqlite().sqlite3_backup_remaining(backup), sqlite().sqlite3_backup_pagecount(backup));
        if (result == SQLITE_BUSY || result == SQLITE_LOCKED) sqlite().sqlite3_sleep(250);
    } while (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED);
    const bool finished = sqlite().sqlite3_backup_finish(backup) == SQLITE_OK;
    sqlite().sqlite3_close(target);
    return finished;
}

bool SqliteDatabase::create_function(std::string_view name, int32_t argument_count, void* user_data,
                                     SqlFunction function, SqlFunction step, SqlFinal final) {
    return connection_ &&
           sqlite().sqlite3_create_function(connection_, platform::gb18030_to_utf8(name).c_str(), argument_count,
                                            SQLITE_ANY, user_data, function, step, final) == SQLITE_OK;
}

void* SqliteDatabase::user_data(sqlite3_context* context) { return sqlite().sqlite3_user_data(context); }
int32_t SqliteDatabase::value_type(sqlite3_value* value) { return sqlite().sqlite3_value_type(value); }
int32_t SqliteDatabase::value_bytes(sqlite3_value* value) { return sqlite().sqlite3_value_bytes(value); }

std::string SqliteDatabase::value_text(sqlite3_value* value) {
    const unsigned char* text = sqlite().sqlite3_value_text(value);
    return to_system(text, sqlite().sqlite3_value_bytes(value));
}

Bytes SqliteDatabase::value_blob(sqlite3_value* value) {
    const auto* data = static_cast<const uint8_t*>(sqlite().sqlite3_value_blob(value));
    const int size = sqlite().sqlite3_value_bytes(value);
    return data && size > 0 ? Bytes(data, data + size) : Bytes();
}

double SqliteDatabase::value_double(sqlite3_value* value) { return sqlite().sqlite3_value_double(value); }
int32_t SqliteDatabase::value_int(sqlite3_value* value) { return sqlite().sqlite3_value_int(value); }
int64_t SqliteDatabase::value_int64(sqlite3_value* value) { return sqlite().sqlite3_value_int64(value); }

void SqliteDatabase::result_text(sqlite3_context* context, std::string_view text) {
    const std::string utf8 = platform::gb18030_to_utf8(text);
    sqlite().sqlite3_result_text(context, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void SqliteDatabase::result_blob(sqlite3_context* context, const Bytes& bytes) {
    if (bytes.empty()) {
        sqlite().sqlite3_result_zeroblob(context, 0);
        return;
    }
    sqlite().sqlite3_result_blob(context, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void SqliteDatabase::result_int(sqlite3_context* context, int32_t value) {
    sqlite().sqlite3_result_int(context, value);
}
void SqliteDatabase::result_int64(sqlite3_context* context, int64_t value) {
    sqlite().sqlite3_result_int64(context, value);
}
void SqliteDatabase::result_double(sqlite3_context* context, double value) {
    sqlite().sqlite3_result_double(context, value);
}
void SqliteDatabase::result_null(sqlite3_context* context) { sqlite().sqlite3_result_null(context); }
