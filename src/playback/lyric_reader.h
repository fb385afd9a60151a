// Reading LRC texts: the encoding test, UTF-8 to the program's text, and the
// timed lines with the offset tag. Pure; any thread.
//
// A file line's tags are read left to right ("[name:value]"): a name starting
// with a digit is a time (minutes:seconds) and adds one line holding the text
// after the line's last "]"; "offset" (any case) sets the offset in ms; other
// names are ignored. Searches step over whole characters, so a trail byte 0x5D
// is never a "]". A "[" without a later ":" or "]" ends that line's tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "playback/lyric_line.h"

// Limits that keep a hostile file from costing more than a real one.
inline constexpr size_t max_lyric_file_bytes = size_t{1} << 20;  // larger files are not read
inline constexpr size_t max_lyric_lines = 65536;                 // further time tags are dropped
inline constexpr size_t max_lyric_line_units = 1024;             // a line's text is cut here

// True unless a byte breaks the UTF-8 form: 0x80-0xBF as a first byte, a lead
// byte not followed by its continuation bytes (a sequence cut by the end
// still counts), or a first byte 0xF5 and above. Four-byte sequences (emoji,
// rare CJK characters) count as UTF-8. Empty bytes and ASCII count too.
bool is_utf8_text(std::string_view bytes);

// UTF-8 bytes as UTF-16; each byte that is not part of a valid sequence
// (overlong, surrogate, beyond U+10FFFF, cut short) becomes "?".
std::u16string lyric_utf8_to_utf16(std::string_view bytes);
// The same as the program's text (GB18030, which holds every character).
std::string lyric_utf8_to_gbk(std::string_view bytes);

struct LrcText {
    std::vector<LyricLine> lines;  // in file order
    int32_t offset_ms = 0;         // 0 without an offset tag
};

// `room` is how many lines may still be added. A time or an offset that does
// not fit int32 is ignored.
LrcText read_lrc(std::string_view bytes, size_t room = max_lyric_lines);

// Ascending time; equal times keep their order.
void sort_lyric_lines(std::vector<LyricLine>& lines);
