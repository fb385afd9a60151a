#include "framework/mmss.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

std::string format_mmss(double seconds) {
    if (!(seconds >= 0)) return "00:00";
    // Far beyond any song; keeps the conversion defined.
    constexpr double longest = 9.0e15;
    const auto whole = static_cast<int64_t>(seconds < longest ? seconds : longest);
    char text[32];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64, whole / 60, whole % 60);
    return text;
}
