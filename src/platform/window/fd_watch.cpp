// File-descriptor watches: a small thread per descriptor polls it and hands
// each readiness to the UI thread as a posted closure, then waits until the
// closure ran (so the handler reads the input before the next poll).
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/window/window_system_state.h"

namespace platform {

struct FdWatch {
    int fd = -1;
    int stop_pipe[2] = {-1, -1};
    std::function<void()> on_readable;
    std::mutex mutex;
    std::condition_variable handled;
    bool busy = false;
    std::atomic<bool> stopped{false};
    std::thread thread;
};

namespace {

void watch_loop(std::shared_ptr<FdWatch> watch) {
    while (!watch->stopped) {
        pollfd fds[2] = {{watch->fd, POLLIN, 0}, {watch->stop_pipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents || watch->stopped) return;
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        {
            std::lock_guard lock(watch->mutex);
            watch->busy = true;
        }
        const bool posted = post_to_ui([watch] {
            if (!watch->stopped) watch->on_readable();
            std::lock_guard lock(watch->mutex);
            watch->busy = false;
            watch->handled.notify_all();
        });
        if (!posted) return;
        std::unique_lock lock(watch->mutex);
        watch->handled.wait(lock, [&] { return !watch->busy || watch->stopped; });
        if (fds[0].revents & (POLLHUP | POLLERR)) return;
    }
}

}  // namespace

bool watch_fd(int fd, std::function<void()> on_readable) {
    WindowSystemState* s = window_state();
    if (!s || fd < 0 || !on_readable || !is_ui_thread() || s->fd_watches.contains(fd)) return false;
    auto watch = std::make_shared<FdWatch>();
    watch->fd = fd;
    watch->on_readable = std::move(on_readable);
    if (pipe(watch->stop_pipe) != 0) return false;
    watch->thread = std::thread(watch_loop, watch);
    s->fd_watches.emplace(fd, watch);
    return true;
}

void unwatch_fd(int fd) {
    WindowSystemState* s = window_state();
    if (!s) return;
    auto it = s->fd_watches.find(fd);
    if (it == s->fd_watches.end()) return;
    auto watch = it->second;
    s->fd_watches.erase(it);
    {
        std::lock_guard lock(watch->mutex);
        watch->stopped = true;
        watch->handled.notify_all();
    }
    const char byte = 1;
    [[maybe_unused]] auto written = write(watch->stop_pipe[1], &byte, 1);
    watch->thread.join();
    close(watch->stop_pipe[0]);
    close(watch->stop_pipe[1]);
}

void unwatch_all_fds() {
    WindowSystemState* s = window_state();
    while (s && !s->fd_watches.empty()) unwatch_fd(s->fd_watches.begin()->first);
}

}  // namespace platform
