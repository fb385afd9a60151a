#include "framework/mmss.h"

#include <charconv>
#include <cstdint>

std::string format_mmss(double seconds) {
    if (!(seconds >= 0)) return "00:00";
    // Far beyond any song; keeps the conversion defined.
    constexpr double longest = 9.0e15;
    const auto whole = static_cast<int64_t>(seconds < longest ? seconds : longest);
    // Five times a second while playing: without the formatted-print machinery.
    const int64_t minutes = whole / 60;
    const auto rest = static_cast<char>(whole % 60);
    char text[32] = {'0'};
    // Room is left for the seconds; the minutes, at most 15 digits, always fit.
    char* end = std::to_chars(text + (minutes < 10 ? 1 : 0), text + sizeof text - 3, minutes).ptr;
    *end++ = ':';
    *end++ = static_cast<char>('0' + rest / 10);
    *end++ = static_cast<char>('0' + rest % 10);
    return std::string(text, end);
}
