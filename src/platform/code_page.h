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

// Length in bytes (1, 2 or 4) of the GB18030 character starting at `pos`;
// a broken tail counts as one byte so scans always advance.
size_t gb18030_char_length(std::string_view bytes, size_t pos);

// Byte scans that step over multi-byte characters: 0x5C ("\") and 0x7C ("|")
// are legal trail bytes ("東" is 96 7C), never separators. npos when absent.
size_t find_ascii(std::string_view bytes, char c, size_t from = 0);
size_t rfind_ascii(std::string_view bytes, char c);

// The longest prefix of at most `max_bytes` that ends on a character boundary.
std::string_view cut_at_char_boundary(std::string_view bytes, size_t max_bytes);

}  // namespace platform
