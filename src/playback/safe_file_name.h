// The one way a title or a singer becomes a file name (lyric copies, album
// pictures): a single path component that stays inside its folder. Pure; any
// thread.
#pragma once

#include <string>
#include <string_view>

// The longest name, in UTF-8 bytes, leaving room for an extension under the
// file system's 255-byte limit.
inline constexpr size_t max_safe_file_name_bytes = 200;

// `text` is the program's text (GB18030); the answer is the UTF-8 name for
// the file system. "/", "\", NUL and control characters become "_"; "", "."
// and ".." become "_"; the name is cut to 200 bytes at a character boundary.
// Everything else is kept as it is, so the same title always names the same file.
std::string safe_file_name(std::string_view text);
