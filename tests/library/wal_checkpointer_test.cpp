// The log of an encrypted file in WAL mode goes back into the file on the
// checkpointer's own connection, never inside the watched connection's
// commits, and the disk syncs leave the committing thread; stopping gives the
// connection its own checkpoints and syncs back.
#include "library/wal_checkpointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "library/sqlcipher_library.h"
#include "library/song_list_database.h"
#include "library/song_list_file_scope.h"
#include "platform/file_io.h"
#include "temp_folder.h"

namespace {

const std::string song_list_key(database_password);
constexpr std::chrono::milliseconds never{std::chrono::hours(24)};
constexpr int32_t no_ceiling = std::numeric_limits<int32_t>::max();

// Counts the file syncs of every connection opened while it is the default
// file system: on the thread that made it and on all others.
class SyncCountingVfs {
public:
    SyncCountingVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.szOsFile = static_cast<int>(sizeof(CountingFile)) + base_->szOsFile;
        vfs_.zName = "sync-counting";
        vfs_.xOpen = open;
        instance_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncCountingVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        instance_ = nullptr;
    }
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    int64_t here() const { return here_; }
    int64_t elsewhere() const { return elsewhere_; }

private:
    // The base's file follows this header in the block the library gives.
    struct CountingFile {
        sqlite3_file header;
        sqlite3_file* base() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_file* base_of(sqlite3_file* file) { return reinterpret_cast<CountingFile*>(file)->base(); }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
        auto* counting = reinterpret_cast<CountingFile*>(file);
        counting->header.pMethods = nullptr;
        const int rc = instance_->base_->xOpen(instance_->base_, name, counting->base(), flags, out_flags);
        if (rc != SQLITE_OK || !counting->base()->pMethods) return rc;
        // One table for every file: the base gives all its files the same methods.
        static const sqlite3_io_methods methods = counting_methods(*counting->base()->pMethods);
        counting->header.pMethods = &methods;
        return rc;
    }

    static sqlite3_io_methods counting_methods(sqlite3_io_methods methods) {
        methods.xClose = [](sqlite3_file* f) { return base_of(f)->pMethods->xClose(base_of(f)); };
        methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return base_of(f)->pMethods->xRead(base_of(f), b, n, o);
        };
        methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return base_of(f)->pMethods->xWrite(base_of(f), b, n, o);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return base_of(f)->pMethods->xTruncate(base_of(f), n);
        };
        methods.xSync = [](sqlite3_file* f, int flags) {
            ++(std::this_thread::get_id() == instance_->thread_ ? instance_->here_ : instance_->elsewhere_);
            return base_of(f)->pMethods->xSync(base_of(f), flags);
        };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return base_of(f)->pMethods->xFileSize(base_of(f), n);
        };
        methods.xLock = [](sqlite3_file* f, int l) { return base_of(f)->pMethods->xLock(base_of(f), l); };
        methods.xUnlock = [](sqlite3_file* f, int l) { return base_of(f)->pMethods->xUnlock(base_of(f), l); };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return base_of(f)->pMethods->xCheckReservedLock(base_of(f), r);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return base_of(f)->pMethods->xFileControl(base_of(f), op, a);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return base_of(f)->pMethods->xSectorSize(base_of(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return base_of(f)->pMethods->xDeviceCharacteristics(base_of(f));
        };
        methods.xShmMap = [](sqlite3_file* f, int r, int s, int e, void volatile** p) {
            return base_of(f)->pMethods->xShmMap(base_of(f), r, s, e, p);
        };
        methods.xShmLock = [](sqlite3_file* f, int o, int n, int l) {
            return base_of(f)->pMethods->xShmLock(base_of(f), o, n, l);
        };
        methods.xShmBarrier = [](sqlite3_file* f) { base_of(f)->pMethods->xShmBarrier(base_of(f)); };
        methods.xShmUnmap = [](sqlite3_file* f, int d) { return base_of(f)->pMethods->xShmUnmap(base_of(f), d); };
        methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return base_of(f)->pMethods->xFetch(base_of(f), o, n, p);
        };
        methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return base_of(f)->pMethods->xUnfetch(base_of(f), o, p);
        };
        return methods;
    }

    static inline SyncCountingVfs* instance_ = nullptr;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    std::thread::id thread_ = std::this_thread::get_id();
    std::atomic<int64_t> here_{0}, elsewhere_{0};
};

// Waits (30 s at most) until `done` says so.
template <class Done>
void wait_until(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Waits for the worker's first checkpoint.
void wait_for_a_checkpoint(const WalCheckpointer& checkpointer) {
    wait_until([&] { return checkpointer.checkpoints() > 0; });
}

// The rows of table t a new connection finds in the file.
std::string stored_rows(const std::filesystem::path& file) {
    SqliteDatabase reader;
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    if (!reader.open(file, song_list_key) || !reader.get_table("select count(*) from t", cells, rows, columns)) return "none";
    return cells.back();
}

// A pragma of the connection that answers with a number; -1 when it cannot be read.
int32_t pragma_number(SqliteDatabase& db, const std::string& name) {
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    return db.get_table("PRAGMA " + name, cells, rows, columns) ? std::stoi(cells.back()) : -1;
}

// The connection's own checkpoint threshold in pages; 0 while a checkpointer watches it.
int32_t autocheckpoint(SqliteDatabase& db) { return pragma_number(db, "wal_autocheckpoint"); }


class WalCheckpoints : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open(file, song_list_key, OpenMode::Create));
        ASSERT_TRUE(db.exec("PRAGMA journal_mode = WAL; create table t (a)"));
        ASSERT_TRUE(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"));  // the table is in the file, the log empty
    }
    void TearDown() override {
        checkpointer.stop();
        db.close();
    }
    // Commits one row (pages of 64 KiB: a row of 40,000 bytes logs a page or two).
    void commit_row(const std::string& text) { ASSERT_TRUE(db.exec_bound("insert into t values (?1)", {text})); }
    std::uintmax_t file_size() { return std::filesystem::file_size(file); }
    std::function<bool(SqliteDatabase&)> worker_opens() {
        return [this](SqliteDatabase& worker) {
            worker_thread = std::this_thread::get_id();
            return worker.open(file, song_list_key);
        };
    }

    TempFolder folder;
    std::filesystem::path file = folder.path() / "data_music.db";
    SqliteDatabase db;
    WalCheckpointer checkpointer;
    std::atomic<std::thread::id> worker_thread;
};

TEST_F(WalCheckpoints, EnoughLoggedPagesCopyTheLogBackOnTheWorkersConnection) {
    const std::uintmax_t empty = file_size();
    ASSERT_TRUE(checkpointer.start(db, worker_opens(), 4, never, no_ceiling));
    EXPECT_FALSE(checkpointer.start(db, worker_opens(), 4, never, no_ceiling));  // already started
    wait_until([&] { return checkpointer.worker_connected(); });
    for (int row = 0; row < 8; ++row) commit_row(std::string(40'000, 'x'));
    wait_for_a_checkpoint(checkpointer);
    ASSERT_GE(checkpointer.checkpoints(), 1);
    EXPECT_NE(worker_thread.load(), std::this_thread::get_id());
    EXPECT_GT(file_size(), empty);  // only a checkpoint writes the file itself
    checkpointer.stop();
    db.close();

    EXPECT_EQ(stored_rows(file), "8");
}

TEST_F(WalCheckpoints, CommitsNeverCheckpointThemselvesWhileStartedAndDoAgainAfterStop) {
    EXPECT_EQ(autocheckpoint(db), WalCheckpointer::default_log_pages);
    const std::uintmax_t empty = file_size();
    ASSERT_TRUE(checkpointer.start(db, worker_opens(), 1'000'000, never, no_ceiling));
    EXPECT_EQ(autocheckpoint(db), 0);
    for (int row = 0; row < 8; ++row) commit_row("secret " + std::string(40'000, 'x'));
    EXPECT_EQ(file_size(), empty);
    // The log is encrypted as the file is.
    EXPECT_EQ(platform::read_file(folder.path() / "data_music.db-wal").value_or("secret").find("secret"),
              std::string::npos);
    checkpointer.stop();
    EXPECT_EQ(autocheckpoint(db), WalCheckpointer::default_log_pages);
    EXPECT_EQ(checkpointer.checkpoints(), 0);
}

// A file in WAL mode with table t, its syncs counted.
class WalCheckpointerSyncs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open(file, song_list_key, OpenMode::Create));
        ASSERT_TRUE(db.exec("PRAGMA journal_mode = WAL; create table t (a)"));
    }

    TempFolder folder;
    const std::filesystem::path file = folder.path() / "data_music.db";
    SyncCountingVfs syncs;
    SqliteDatabase db;
};

// Commits between two checkpoints sync nothing on their own thread; the
// worker syncs the log and the file soon after a commit, and stopping gives
// the syncs back to the commits.
TEST_F(WalCheckpointerSyncs, CommitsLeaveTheirSyncsToTheWorker) {
    auto commit_row = [&] { ASSERT_TRUE(db.exec_bound("insert into t values (?1)", {std::string(1000, 'x')})); };
    commit_row();
    ASSERT_GT(syncs.here(), 0);  // on its own, a connection syncs its commits
    const auto worker_opens = [&](SqliteDatabase& worker) { return worker.open(file, song_list_key); };
    {
        WalCheckpointer checkpointer;
        ASSERT_TRUE(checkpointer.start(db, worker_opens, 1'000'000, never, no_ceiling));
        wait_until([&] { return checkpointer.worker_connected(); });
        commit_row();  // still synced: it switches the commits after it
        const int64_t synced_before = syncs.here();
        for (int row = 0; row < 5; ++row) commit_row();
        EXPECT_EQ(syncs.here(), synced_before);
        EXPECT_EQ(syncs.elsewhere(), 0);
        checkpointer.stop();
        commit_row();
        EXPECT_GT(syncs.here(), synced_before);
    }
    WalCheckpointer checkpointer;
    ASSERT_TRUE(checkpointer.start(db, worker_opens, 1'000'000, std::chrono::milliseconds(0), no_ceiling));
    commit_row();
    wait_for_a_checkpoint(checkpointer);
    ASSERT_EQ(checkpointer.checkpoints(), 1);
    EXPECT_GE(syncs.elsewhere(), 2);  // the log, then the file
    checkpointer.stop();
    db.close();

    EXPECT_EQ(stored_rows(file), "9");
}

// A worker that cannot open its connection would never sync the log: the
// commits keep syncing themselves and copy the log back at the threshold,
// and the worker tries again after the delay.
TEST_F(WalCheckpointerSyncs, WithoutTheWorkersConnectionCommitsKeepTheirSyncsAndCheckpoints) {
    ASSERT_TRUE(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
    const std::uintmax_t empty = std::filesystem::file_size(file);
    std::atomic<int> tries{0};
    WalCheckpointer checkpointer;
    ASSERT_TRUE(checkpointer.start(
        db, [&](SqliteDatabase&) { return ++tries, false; }, 4, std::chrono::milliseconds(0), no_ceiling));
    for (int row = 0; row < 8; ++row) {
        const int64_t synced_before = syncs.here();
        ASSERT_TRUE(db.exec_bound("insert into t values (?1)", {std::string(40'000, 'x')}));
        EXPECT_GT(syncs.here(), synced_before) << row;
    }
    EXPECT_EQ(pragma_number(db, "synchronous"), 2);  // FULL, as opened
    EXPECT_GT(std::filesystem::file_size(file), empty);
    wait_until([&] { return tries >= 2; });
    EXPECT_GE(tries, 2);
    EXPECT_FALSE(checkpointer.worker_connected());
    EXPECT_EQ(checkpointer.checkpoints(), 0);
    checkpointer.stop();
    db.close();

    EXPECT_EQ(stored_rows(file), "8");
}

// The program's song-list file: WAL mode, and its checkpoints leave the UI thread.
TEST(SongListCheckpoints, TheSongListFileLogsItsCommitsAndAWorkerCopiesThemBack) {
    SongListFileScope scope;
    scope.open();
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    ASSERT_TRUE(music_db.get_table("PRAGMA journal_mode", cells, rows, columns));
    EXPECT_EQ(cells.back(), "wal");
    ASSERT_TRUE(start_song_list_checkpoints());
    ASSERT_TRUE(music_db.exec("create table t (a)"));
    for (int row = 0; row < song_list_checkpoint_pages; ++row)
        ASSERT_TRUE(music_db.exec_bound("insert into t values (?1)", {std::string(70'000, 'x')}));
    wait_for_a_checkpoint(song_list_checkpoints);
    EXPECT_GE(song_list_checkpoints.checkpoints(), 1);
    stop_song_list_checkpoints();
    scope.close();
}

// Commits that come faster than a checkpoint copies them back still let the
// log start again before it passes its ceiling, and every row is kept.
TEST(SongListCheckpoints, TheLogStaysUnderItsCeilingWhateverTheCommitRate) {
    struct Rate {
        const char* rule;
        std::chrono::microseconds gap;
    };
    const Rate rates[] = {{"back to back", std::chrono::microseconds(0)}, {"one a millisecond", std::chrono::milliseconds(1)}};
    constexpr std::uintmax_t ceiling = 64 << 20;
    for (const Rate& r : rates) {
        SongListFileScope scope;
        scope.open();
        ASSERT_TRUE(start_song_list_checkpoints()) << r.rule;
        ASSERT_TRUE(music_db.exec("create table t (a)")) << r.rule;
        const std::filesystem::path log = scope.program.path() / "Bin" / "List" / "data_music.db-wal";
        std::uintmax_t largest = 0;
        int committed = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto next = start; std::chrono::steady_clock::now() < start + std::chrono::seconds(2);) {
            ASSERT_TRUE(music_db.exec_bound("insert into t values (?1)", {"row " + std::to_string(committed)})) << r.rule;
            ++committed;
            largest = std::max(largest, std::filesystem::file_size(log));
            next += r.gap;
            std::this_thread::sleep_until(next);
        }
        EXPECT_LT(largest, ceiling) << r.rule << " after " << committed << " commits";
        const std::filesystem::path file = scope.program.path() / "Bin" / "List" / "data_music.db";
        close_music_db();
        EXPECT_EQ(stored_rows(file), std::to_string(committed)) << r.rule;
        scope.close();
    }
}

// How the program holds the file: closing it stops its checkpoints, so the
// next open watches its new connection again.
TEST(SongListCheckpoints, ClosingTheFileStopsItsCheckpointsAndTheNextOpenStartsThem) {
    SongListFileScope scope;
    scope.open();
    music_db.close();
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(open_music_db()) << round;
        EXPECT_EQ(autocheckpoint(music_db), 0) << round;
        close_music_db();
        EXPECT_EQ(music_db.handle(), nullptr) << round;
    }
    scope.close();
}

TEST(WalCheckpointer, AClosedConnectionIsNotWatched) {
    SqliteDatabase closed;
    WalCheckpointer checkpointer;
    EXPECT_FALSE(checkpointer.start(
        closed, [](SqliteDatabase&) { return false; }, 4, never, no_ceiling));
}

}  // namespace
