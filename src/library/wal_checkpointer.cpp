#include "library/wal_checkpointer.h"

#include "library/sqlcipher_library.h"

namespace {

// The connection's value of a pragma that answers with one cell; empty when it cannot be read.
std::string pragma_value(SqliteDatabase& db, const std::string& name) {
    std::vector<std::string> cells;
    int32_t rows = 0, columns = 0;
    return db.get_table("PRAGMA " + name, cells, rows, columns) && rows == 1 ? cells.back() : std::string();
}

}  // namespace

bool WalCheckpointer::start(SqliteDatabase& db, std::function<bool(SqliteDatabase&)> open_worker_connection,
                            int32_t log_pages, std::chrono::milliseconds sync_delay, int32_t ceiling_pages) {
    if (watched_ || !db.handle()) return false;
    watched_ = &db;
    log_pages_ = log_pages;
    ceiling_pages_ = ceiling_pages;
    sync_delay_ = sync_delay;
    due_ = unsynced_ = stopping_ = relaxed_ = false;
    worker_connected_ = false;
    pages_at_last_wake_ = 0;
    checkpoints_ = checkpoints_started_ = checkpoints_ended_ = 0;
    synchronous_before_ = pragma_value(db, "synchronous");
    // A database that is open has loaded the library.
    sqlcipher_library()->sqlite3_wal_hook(db.handle(), on_commit, this);  // replaces the library's own checkpoints
    thread_ = std::thread([this, open = std::move(open_worker_connection)] { run(open); });
    return true;
}

void WalCheckpointer::stop() {
    if (!watched_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (watched_->handle()) {
        sqlcipher_library()->sqlite3_wal_autocheckpoint(watched_->handle(), default_log_pages);
        // Its next commit syncs the log again, with whatever is unsynced in it.
        if (relaxed_ && !synchronous_before_.empty()) watched_->exec("PRAGMA synchronous = " + synchronous_before_);
    }
    relaxed_ = false;
    watched_ = nullptr;
}

int64_t WalCheckpointer::checkpoints() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

void WalCheckpointer::note_unsynced() {
    {
        std::lock_guard lock(mutex_);
        if (unsynced_) return;
        unsynced_ = true;
        unsynced_since_ = Clock::now();
    }
    wake_.notify_one();
}

bool WalCheckpointer::commits_relaxed() {
    // The library lets this hook run statements: the commit is over and its lock released.
    if (!relaxed_ && worker_connected_) relaxed_ = watched_->exec("PRAGMA synchronous = NORMAL");
    return relaxed_;
}

int WalCheckpointer::on_commit(void* self, sqlite3* db, const char* schema, int log_pages) {
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    checkpointer->note_unsynced();  // a checkpoint, or the worker's next try to open its connection
    if (!checkpointer->commits_relaxed()) {
        // This commit synced itself; with nobody to copy the log back, it does as the library would.
        if (log_pages >= checkpointer->log_pages_)
            sqlcipher_library()->sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    if (log_pages >= checkpointer->ceiling_pages_) {
        checkpointer->wait_for_next_checkpoint();
        return SQLITE_OK;
    }
    // The log starts again from its beginning after a checkpoint that copied
    // all of it; while commits keep coming it grows instead, and only the
    // pages added since the last wake make the next checkpoint due at once.
    // Near the ceiling every commit does, so that the checkpoint a commit at
    // the ceiling waits for has little left to copy.
    int32_t& counted = checkpointer->pages_at_last_wake_;
    if (log_pages < counted) counted = 0;
    const bool near_ceiling = log_pages >= checkpointer->ceiling_pages_ - checkpointer->log_pages_;
    if (log_pages - counted < checkpointer->log_pages_ && !near_ceiling) return SQLITE_OK;
    counted = log_pages;
    {
        std::lock_guard lock(checkpointer->mutex_);
        checkpointer->due_ = true;
    }
    checkpointer->wake_.notify_one();
    return SQLITE_OK;
}

void WalCheckpointer::wait_for_next_checkpoint() {
    std::unique_lock lock(mutex_);
    const int64_t next = checkpoints_started_ + 1;
    due_ = true;
    wake_.notify_one();
    // Only this thread stops the worker, and the worker has its connection: a checkpoint comes.
    checkpoint_ended_.wait(lock, [&] { return checkpoints_ended_ >= next; });
}

int64_t WalCheckpointer::checkpoint_starts() {
    std::lock_guard lock(mutex_);
    return ++checkpoints_started_;
}

void WalCheckpointer::checkpoint_ended(int64_t number, bool copied) {
    {
        std::lock_guard lock(mutex_);
        checkpoints_ended_ = number;
        if (copied) ++checkpoints_;
    }
    checkpoint_ended_.notify_all();
}

bool WalCheckpointer::wait_until_due() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return due_ || unsynced_ || stopping_; });
    if (!due_ && !stopping_)
        wake_.wait_until(lock, unsynced_since_ + sync_delay_, [this] { return due_ || stopping_; });
    if (stopping_) return false;
    due_ = unsynced_ = false;
    return true;
}

void WalCheckpointer::run(std::function<bool(SqliteDatabase&)> open_worker_connection) {
    SqliteDatabase db;
    worker_connected_ = open_worker_connection(db);
    while (wait_until_due()) {
        if (!worker_connected_) {
            worker_connected_ = open_worker_connection(db);  // the commits checkpoint themselves meanwhile
            continue;
        }
        // PASSIVE: the watched connection's commits go on appending meanwhile.
        const int64_t number = checkpoint_starts();
        int log_frames = 0, copied_frames = 0;
        const bool copied = sqlcipher_library()->sqlite3_wal_checkpoint_v2(db.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                                           &log_frames, &copied_frames) == SQLITE_OK;
        // Failed, or a reader kept the rest in the log: tried again after the delay.
        if (!copied || copied_frames < log_frames) note_unsynced();
        checkpoint_ended(number, copied);
    }
}
