// One step timed alone after the caches were emptied, for a benchmark that
// uses manual time: pausing and resuming the timer reads the CPU clocks
// through the kernel, whose own cold cost would outweigh a short step.
#pragma once

#include <chrono>

#include "cold_caches.h"

template <class Step>
void time_cold_step(benchmark::State& state, Step&& step) {
    empty_the_caches();
    const auto start = std::chrono::steady_clock::now();
    step();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
