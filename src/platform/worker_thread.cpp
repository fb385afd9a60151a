#include "platform/worker_thread.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

struct RunningWorkers {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

// Never destroyed: a worker may still end after the static destructors ran.
RunningWorkers& running_workers() {
    static auto* workers = new RunningWorkers;
    return *workers;
}

}  // namespace

bool start_detached_thread(std::function<void()> work) {
    RunningWorkers& workers = running_workers();
    {
        std::lock_guard lock(workers.mutex);
        ++workers.count;
    }
    try {
        std::thread([work = std::move(work), &workers]() mutable {
            work();
            work = nullptr;  // what it captured goes while it still counts as running
            std::lock_guard lock(workers.mutex);
            --workers.count;
            workers.ended.notify_all();
        }).detach();
        return true;
    } catch (const std::system_error&) {
        std::lock_guard lock(workers.mutex);
        --workers.count;
        return false;
    }
}

bool start_unawaited_thread(std::function<void()> work) {
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool wait_for_detached_threads(std::chrono::milliseconds timeout) {
    RunningWorkers& workers = running_workers();
    std::unique_lock lock(workers.mutex);
    return workers.ended.wait_for(lock, timeout, [&] { return workers.count == 0; });
}

}  // namespace platform
