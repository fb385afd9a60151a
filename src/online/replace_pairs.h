// Plain text replacement of up to five (find, replacement) pairs, applied in
// order, each to the result of the one before. Matches start only at GB18030
// character boundaries; letters compare without regard to case (ASCII
// letters only) unless asked. Pure; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct TextPair {
    std::string_view find;  // an empty find changes nothing
    std::string_view replacement;
};

struct ReplaceOptions {
    int32_t max_count = -1;  // replacements per pair; below 0 all
    int32_t start = 1;       // 1-based character; what lies before it is kept as it is
    bool case_sensitive = false;
};

std::string replace_pairs(std::string_view text, std::span<const TextPair> pairs, ReplaceOptions options = {});
