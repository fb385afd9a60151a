// The whole-lyric edits of the lyric menu, one text at a time: simplified and
// traditional Chinese characters (OpenCC's s2t / t2s, phrase-aware: 头发 and
// 頭髮), and decoding numeric character references. Texts in and out are the
// program's (GB18030). The OpenCC converters are opened at their first use
// and kept: call from the UI thread.
#pragma once

#include <string>
#include <string_view>

// The text unchanged when the converter cannot be opened.
std::string to_simplified(std::string_view text);
std::string to_traditional(std::string_view text);

// Only the referenced characters survive: the text is split at every "&#",
// the piece before the first is dropped, and each other piece gives the low
// 16 bits of its leading decimal number (spaces and a sign allowed, none
// reads 0) as one UTF-16 unit. The result ends at the first zero unit, so a
// hexadecimal reference ("&#x4F60;") ends it; a surrogate pair gives its
// character and a lone surrogate "?". "x&#65;y&#66;" gives "AB", "abc" "".
std::string decode_char_refs(std::string_view text);
