#include "shell/worker_stop.h"

#include "platform/clock.h"
#include "platform/worker_thread.h"

#include <algorithm>

namespace {

std::vector<WorkerStop>& worker_stops() {
    static std::vector<WorkerStop> stops;
    return stops;
}

}  // namespace

void add_worker_stop(WorkerStop stop) {
    if (stop) worker_stops().push_back(std::move(stop));
}

std::vector<WorkerStop> set_worker_stops(std::vector<WorkerStop> stops) {
    std::swap(worker_stops(), stops);
    return stops;
}

bool stop_workers(int32_t timeout_ms) {
    const int64_t deadline_ms = platform::monotonic_ms() + timeout_ms;
    bool all_ended = true;
    for (const WorkerStop& stop : worker_stops()) all_ended = stop(deadline_ms) && all_ended;
    // Loaders and searches cannot be asked; they are waited for in the time left.
    const int64_t left_ms = std::max<int64_t>(0, deadline_ms - platform::monotonic_ms());
    return platform::wait_for_detached_threads(std::chrono::milliseconds(left_ms)) && all_ended;
}

