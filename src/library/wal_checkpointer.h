// Takes a database's disk syncs off the thread that commits. In WAL mode a
// commit appends its pages to the log; once the worker has a connection of
// its own, the watched connection commits with synchronous NORMAL (the log
// written, not synced) and the worker syncs them: within `sync_delay` of a
// commit, or at once when `log_pages` pages were added, it copies the log
// back into the file (a checkpoint: the log synced, its pages written into
// the file, the file synced). A crash of the program loses nothing; a power
// loss, at most the commits of the last `sync_delay` and the checkpoint's
// time, and never leaves the file broken. Until the worker's connection is
// open (it opens at the start, and again after each `sync_delay` while it
// cannot), the commits keep the connection's own syncs and checkpoint the
// log themselves at `log_pages`: nothing else would sync them. The first
// commit after the worker opened still syncs; it switches the later ones.
// One sync stays with the commits: the first commit after a checkpoint that
// copied the whole log starts the log again and syncs its new header (at
// most once per checkpoint). The worker could start it itself, but only
// holding the write lock through that sync, which a commit then waits for in
// the library's coarse busy sleeps. The log only starts again when a commit
// begins after a checkpoint copied all of it, which commits coming faster
// than a checkpoint never let happen: a commit that leaves the log at
// `ceiling_pages` or more waits (on its own thread, after the commit) for
// the next checkpoint, so the log starts again at the commit after it.
// Stopping hands checkpoints and syncs back to the connection's own commits.
//
// Threads: start and stop on the thread that uses the watched connection,
// which commits as usual meanwhile.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "library/sqlite_database.h"

class WalCheckpointer {
public:
    using Clock = std::chrono::steady_clock;
    // The library's own threshold, in pages of the log.
    static constexpr int32_t default_log_pages = 1000;

    WalCheckpointer() = default;
    ~WalCheckpointer() { stop(); }
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Watches `db` (open, in WAL mode); the worker opens its own connection
    // with `open_worker_connection` at once. False (and nothing changed)
    // when already started or `db` is not open.
    bool start(SqliteDatabase& db, std::function<bool(SqliteDatabase&)> open_worker_connection, int32_t log_pages,
               std::chrono::milliseconds sync_delay, int32_t ceiling_pages);
    // Waits for a running checkpoint; the connection checkpoints and syncs
    // itself again.
    void stop();
    // Checkpoints the worker did since the start (each copied the whole log
    // or what readers allowed).
    int64_t checkpoints() const;
    // Whether the worker has its connection open: the commits after the next
    // one leave their syncs to it.
    bool worker_connected() const { return worker_connected_; }

private:
    void run(std::function<bool(SqliteDatabase&)> open_worker_connection);
    // Waits for a checkpoint to be due; false when stopping.
    bool wait_until_due();
    // Commits that still wait for their sync make the next checkpoint due
    // `sync_delay_` from now, unless one already is.
    void note_unsynced();
    // The library calls it on the committing thread after every commit.
    static int on_commit(void* self, sqlite3* db, const char* schema, int log_pages);
    // On the committing thread: whether its commits leave their syncs to the
    // worker, switching them over once the worker has its connection.
    bool commits_relaxed();
    // On the committing thread: waits until a checkpoint that starts after
    // this call has ended.
    void wait_for_next_checkpoint();
    // On the worker, around each checkpoint.
    int64_t checkpoint_starts();
    void checkpoint_ended(int64_t number, bool copied);

    SqliteDatabase* watched_ = nullptr;
    std::string synchronous_before_;  // the watched connection's, put back by stop
    int32_t log_pages_ = default_log_pages;
    int32_t ceiling_pages_ = 0;
    std::chrono::milliseconds sync_delay_{0};
    int32_t pages_at_last_wake_ = 0;  // the committing thread's alone
    bool relaxed_ = false;            // synchronous NORMAL set; the committing thread's alone
    std::atomic<bool> worker_connected_ = false;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable checkpoint_ended_;
    int64_t checkpoints_started_ = 0;  // every try, whether it copied or not
    int64_t checkpoints_ended_ = 0;    // the number of the last try that ended
    bool due_ = false;       // enough pages logged: checkpoint now
    bool unsynced_ = false;  // commits wait for their sync, until unsynced_since_ + sync_delay_
    Clock::time_point unsynced_since_;
    bool stopping_ = false;
    int64_t checkpoints_ = 0;
    std::thread thread_;
};
