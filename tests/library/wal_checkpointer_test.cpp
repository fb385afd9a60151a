// The log of an encrypted file in WAL mode goes back into the file on the
// checkpointer's own connection, never inside the watched connection's
// commits; stopping gives the connection its own checkpoints back.
#include "library/wal_checkpointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "library/song_list_database.h"
#include "library/song_list_file_scope.h"
#include "platform/file_io.h"
#include "temp_folder.h"

namespace {

const std::string key(database_password);

// The connection's own checkpoint threshold in pages; 0 while a checkpointer watches it.
int32_t autocheckpoint(SqliteDatabase& db) {
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    return db.get_table("PRAGMA wal_autocheckpoint", cells, rows, columns) ? std::stoi(cells.back()) : -1;
}

class WalCheckpoints : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open(file, key, OpenMode::Create));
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
            return worker.open(file, key);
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
    ASSERT_TRUE(checkpointer.start(db, worker_opens(), 4));
    EXPECT_FALSE(checkpointer.start(db, worker_opens(), 4));  // already started
    for (int row = 0; row < 8; ++row) commit_row(std::string(40'000, 'x'));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (checkpointer.checkpoints() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(checkpointer.checkpoints(), 1);
    EXPECT_NE(worker_thread.load(), std::this_thread::get_id());
    EXPECT_GT(file_size(), empty);  // only a checkpoint writes the file itself
    checkpointer.stop();
    db.close();

    SqliteDatabase reader;
    ASSERT_TRUE(reader.open(file, key));
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    ASSERT_TRUE(reader.get_table("select count(*) from t", cells, rows, columns));
    EXPECT_EQ(cells.back(), "8");
}

TEST_F(WalCheckpoints, CommitsNeverCheckpointThemselvesWhileStartedAndDoAgainAfterStop) {
    EXPECT_EQ(autocheckpoint(db), WalCheckpointer::default_log_pages);
    const std::uintmax_t empty = file_size();
    ASSERT_TRUE(checkpointer.start(db, worker_opens(), 1'000'000));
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (song_list_checkpoints.checkpoints() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(song_list_checkpoints.checkpoints(), 1);
    stop_song_list_checkpoints();
    scope.close();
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
    EXPECT_FALSE(checkpointer.start(closed, [](SqliteDatabase&) { return false; }, 4));
}

}  // namespace
