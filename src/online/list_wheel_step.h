// How far one wheel notch scrolls the online lists, in pixels.
#pragma once

#include <cstdint>

inline constexpr int32_t list_wheel_step = 30;
