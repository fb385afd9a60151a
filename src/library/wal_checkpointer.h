// Copies a database's write-ahead log back into the file on a thread of its
// own. In WAL mode a commit appends its pages to the log and syncs the log
// once; the copy back (a checkpoint: the pages written into the file and the
// file synced) would otherwise run inside whichever commit crosses the
// library's threshold, holding that thread for the disk's syncs. Once
// started, the watched connection's commits only wake the worker, which
// checkpoints through its own connection without blocking their writes.
// Stopping hands the checkpoints back to the connection's own commits.
//
// Threads: start and stop on the thread that uses the watched connection,
// which commits as usual meanwhile.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "library/sqlite_database.h"

class WalCheckpointer {
public:
    // The library's own threshold, in pages of the log.
    static constexpr int32_t default_log_pages = 1000;

    WalCheckpointer() = default;
    ~WalCheckpointer() { stop(); }
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Watches `db` (open, in WAL mode): a commit that finds `log_pages` or
    // more added to the log since the last wake wakes the worker, which opens its own connection with
    // `open_worker_connection`. False (and nothing changed) when already
    // started or `db` is not open.
    bool start(SqliteDatabase& db, std::function<bool(SqliteDatabase&)> open_worker_connection, int32_t log_pages);
    // Waits for a running checkpoint; the connection checkpoints itself again.
    void stop();
    // Checkpoints the worker did since the start (each copied the whole log
    // or what readers allowed).
    int64_t checkpoints() const;

private:
    void run(std::function<bool(SqliteDatabase&)> open_worker_connection);
    // The library calls it on the committing thread after every commit.
    static int on_commit(void* self, sqlite3* db, const char* schema, int log_pages);

    SqliteDatabase* watched_ = nullptr;
    int32_t log_pages_ = default_log_pages;
    int32_t pages_at_last_wake_ = 0;  // the committing thread's alone
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    int64_t checkpoints_ = 0;
    std::thread thread_;
};
