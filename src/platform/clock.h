// Time sources. Thread-safe.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// Milliseconds since boot, wrapping at 2^32 like the tick count it stands for.
uint32_t tick_count_ms();

// Monotonic milliseconds for intervals and timers.
int64_t monotonic_ms();

// The local calendar time now; tests pass their own struct tm where a
// function takes one.
std::tm local_time_now();

}  // namespace platform
