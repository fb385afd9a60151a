// Stopping the program's workers before the database closes at exit. Each
// subsystem that starts workers registers, at start-up, one routine that
// asks them to stop and waits for them until the deadline. UI thread.
#pragma once

#include <cstdint>
#include <functional>

// Asks its workers to stop and waits until `deadline_ms` (platform
// monotonic clock); true when all of them ended.
using WorkerStop = std::function<bool(int64_t deadline_ms)>;

void add_worker_stop(WorkerStop stop);
// Runs every registered stop with one shared deadline, then waits for the
// detached workers in the time left; true when all ended.
bool stop_workers(int32_t timeout_ms);
// Back to none registered.
void remove_worker_stops();
