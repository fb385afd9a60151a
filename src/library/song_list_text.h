// The song list's texts as pure functions: the last-played stamp, a group
// header's caption, and the keyword test of the local search. Texts are
// GB18030. Any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// "%d年%d月%d日", then "%d时%d分%d秒", "%d时%d分" or "%d时" down to the
// last non-zero field (nothing after the date at midnight).
std::string last_played_text(const std::tm& time);

// name + "  [" + count + "]", or with "/" + current while current is not 0.
std::string group_header_text(std::string_view name, int32_t song_count, int32_t current_song);

// True when `keyword` occurs in `text` starting on a character boundary;
// ASCII letters compare without case, every other character byte for byte.
// An empty keyword occurs everywhere.
bool contains_keyword(std::string_view text, std::string_view keyword);
