// Plain colours the drawing tests paint with (0xAARRGGBB), and the channels
// of a pixel they read back.
#pragma once

#include <cstdint>

inline constexpr uint32_t red = 0xFFFF0000;
inline constexpr uint32_t blue = 0xFF0000FF;
inline constexpr uint32_t white = 0xFFFFFFFF;

inline constexpr uint8_t alpha_of(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 24); }
inline constexpr uint8_t red_of(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 16); }
inline constexpr uint8_t blue_of(uint32_t pixel) { return static_cast<uint8_t>(pixel); }
