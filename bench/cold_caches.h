// Empties the caches between two timed steps, as the rest of the machine
// does between two wakes of a playing window 30 ms apart: a buffer larger
// than every cache is written a byte a line and read back.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline void empty_the_caches() {
    constexpr size_t kBytes = size_t{64} << 20, kLine = 64;
    static std::vector<uint8_t> sweep(kBytes);
    for (size_t i = 0; i < kBytes; i += kLine) sweep[i] = static_cast<uint8_t>(sweep[i] + 1);
    unsigned sum = 0;
    for (size_t i = 0; i < kBytes; i += kLine) sum += sweep[i];
    benchmark::DoNotOptimize(sum);
}
