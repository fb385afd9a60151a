#include "shell/worker_stop.h"

#include "platform/clock.h"

#include <vector>

namespace {

std::vector<WorkerStop>& worker_stops() {
    static std::vector<WorkerStop> stops;
    return stops;
}

}  // namespace

void add_worker_stop(WorkerStop stop) {
    if (stop) worker_stops().push_back(std::move(stop));
}

bool stop_workers(int32_t timeout_ms) {
    const int64_t deadline_ms = platform::monotonic_ms() + timeout_ms;
    bool all_ended = true;
    for (const WorkerStop& stop : worker_stops()) all_ended = stop(deadline_ms) && all_ended;
    return all_ended;
}
