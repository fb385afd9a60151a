// The turning disc's angle after one timer tick. Turning up the angle runs
// 1, 2, ... 360, 1, ...; turning down ... 1, 0, 359, ... Pure; any thread.
#pragma once

#include <cstdint>

// A direction other than 0 turns clockwise (the angle grows).
int32_t next_cover_angle(int32_t angle, int32_t direction);
