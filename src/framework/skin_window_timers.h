// Timer ids of a skin window: a kind in the low 16 bits, its argument above.
#pragma once

#include <cstdint>

constexpr uint32_t transition_timer = 103;
constexpr uint32_t caption_fade_timer = 301;

constexpr uint32_t make_timer_id(uint32_t kind, uint32_t argument) { return kind | argument << 16; }
