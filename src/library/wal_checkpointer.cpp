#include "library/wal_checkpointer.h"

#include "library/sqlcipher_library.h"

bool WalCheckpointer::start(SqliteDatabase& db, std::function<bool(SqliteDatabase&)> open_worker_connection,
                            int32_t log_pages) {
    if (watched_ || !db.handle()) return false;
    watched_ = &db;
    log_pages_ = log_pages;
    due_ = stopping_ = false;
    pages_at_last_wake_ = 0;
    checkpoints_ = 0;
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
    if (watched_->handle()) sqlcipher_library()->sqlite3_wal_autocheckpoint(watched_->handle(), default_log_pages);
    watched_ = nullptr;
}

int64_t WalCheckpointer::checkpoints() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

int WalCheckpointer::on_commit(void* self, sqlite3*, const char*, int log_pages) {
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    // The log starts again from its beginning after a checkpoint that copied
    // all of it; while commits keep coming it grows instead, and only the
    // pages added since the last wake make the next checkpoint due.
    int32_t& counted = checkpointer->pages_at_last_wake_;
    if (log_pages < counted) counted = 0;
    if (log_pages - counted < checkpointer->log_pages_) return SQLITE_OK;
    counted = log_pages;
    {
        std::lock_guard lock(checkpointer->mutex_);
        checkpointer->due_ = true;
    }
    checkpointer->wake_.notify_one();
    return SQLITE_OK;
}

void WalCheckpointer::run(std::function<bool(SqliteDatabase&)> open_worker_connection) {
    SqliteDatabase db;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return due_ || stopping_; });
            if (stopping_) return;
            due_ = false;
        }
        // Opened at the first checkpoint: a session that writes little never pays for it.
        if (!db.handle() && !open_worker_connection(db)) continue;
        // PASSIVE: the watched connection's commits go on appending meanwhile.
        if (sqlcipher_library()->sqlite3_wal_checkpoint_v2(db.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK) {
            std::lock_guard lock(mutex_);
            ++checkpoints_;
        }
    }
}
