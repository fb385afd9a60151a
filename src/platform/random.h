// The program's one random engine, seeded once at start. Thread-safe.
#pragma once

#include <cstdint>

namespace platform {

// A uniformly chosen integer in [low, high]; low when high < low.
int32_t random_int(int32_t low, int32_t high);

// Makes the sequence repeatable (tests).
void seed_random(uint64_t seed);

}  // namespace platform
