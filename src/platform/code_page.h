// Conversions between the system's byte texts (GB18030, a superset of GBK),
// UTF-16 and UTF-8, and byte scans that respect GB18030 character boundaries.
// Thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Malformed input bytes become U+FFFD; conversion never stops early.
std::u16string gb18030_to_utf16(std::string_view bytes);
std::string gb18030_to_utf8(std::string_view bytes);
std::u16string utf8_to_utf16(std::string_view utf8);

// Unpaired surrogates become U+FFFD in UTF-8 and '?' in GB18030.
std::string utf16_to_gb18030(std::u16string_view text);
std::string utf16_to_utf8(std::u16string_view text);
std::string utf8_to_gb18030(std::string_view utf8);

// Whether the bytes are well-formed UTF-8: no overlong forms, surrogates,
// code points beyond U+10FFFF or sequences cut short.
bool is_valid_utf8(std::string_view bytes);

// Length in bytes (1, 2 or 4) of the GB18030 character starting at `pos`;
// a broken tail counts as one byte so scans always advance.
size_t gb18030_char_length(std::string_view bytes, size_t pos);

// Byte scans that step over multi-byte characters: 0x5C ("\") and 0x7C ("|")
// are legal trail bytes ("東" is 96 7C), never separators. npos when absent.
size_t find_ascii(std::string_view bytes, char c, size_t from = 0);
size_t rfind_ascii(std::string_view bytes, char c);

// Whether `find` stands at byte `at` of `text`, character for character: a
// character that is cut differently in the two never matches. With
// `fold_ascii_case` single-byte letters compare without case; a trail byte is
// never taken for a letter.
bool gb18030_matches_at(std::string_view text, size_t at, std::string_view find, bool fold_ascii_case);

// The longest prefix of at most `max_bytes` that ends on a character boundary.
std::string_view cut_at_char_boundary(std::string_view bytes, size_t max_bytes);

// ASCII letters lowered (or raised) and every other byte kept, whatever the
// locale: for names that are ASCII (extensions, keys, schemes, header names,
// file patterns). A GB18030 trail byte can be an ASCII letter, so a text with
// Chinese in it wants a scan by characters instead.
char ascii_lower(char c);
std::string ascii_lowered(std::string_view text);
std::string ascii_uppered(std::string_view text);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace platform
