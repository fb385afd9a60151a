// One copy of the program per user. The first copy takes a lock on
// "tempwinqk.lock" in the runtime folder and keeps it for its life: the
// kernel drops it when the process ends, however it ends, so a crash never
// blocks the next start. The holder listens on "tempwinqk.sock" beside it; a
// second copy sends "activate" there and ends. UI thread (serving runs on
// the window system's loop; a request is read on a worker).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

// Whether a folder may hold the lock and the socket: a real folder (not a
// link) of `user` that nobody else can write to. Pure.
bool safe_runtime_folder(const struct stat& info, uid_t user);

class InstanceGuard {
public:
    enum class Claim {
        First,          // the lock is ours
        OtherCopyRuns,  // another process holds it
        NoGuard,        // no lock file could be made: run unguarded rather than never
    };

    // $XDG_RUNTIME_DIR when it names a folder, else a private folder in
    // /tmp; empty (no guard) when that folder is not safe_runtime_folder.
    static std::filesystem::path runtime_folder();

    explicit InstanceGuard(std::filesystem::path folder = runtime_folder());
    // Gives the lock and the socket back (the program never does: the
    // process end does).
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // Without a folder: NoGuard and one trace line.
    Claim claim();
    // Holder only: replaces a socket left by a dead holder and serves it on
    // the UI loop; `on_activate` runs on the UI thread for each "activate".
    // Each request is read on a worker, at most max_readers at once: a
    // client that connects and sends nothing never holds up the UI loop.
    bool serve(std::function<void()> on_activate);
    // Second copy: true when the holder answered within the time.
    bool ask_to_activate(int timeout_ms = 2000) const;

    std::filesystem::path lock_path() const { return folder_ / "tempwinqk.lock"; }
    std::filesystem::path socket_path() const { return folder_ / "tempwinqk.sock"; }

    static constexpr int max_readers = 8;

private:
    void answer_client();

    std::filesystem::path folder_;
    int lock_fd_ = -1;
    int listen_fd_ = -1;
    std::function<void()> on_activate_;
    std::shared_ptr<std::atomic<int>> readers_ = std::make_shared<std::atomic<int>>(0);
};
