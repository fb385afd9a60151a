// INI files with the private-profile semantics the program relies on: names
// compare case-insensitively (ASCII), the first matching section and key win,
// values are trimmed and lose one pair of enclosing quotes, ';' starts a
// comment line, CRLF and LF both read. Writes replace one value in place and
// keep every other byte; they are atomic and serialised per process. A value
// is one line: a written value ends at its first line break, and one that
// begins and ends in quotes or blanks reads back without them.
// Bytes are kept as they are (GB18030 values round-trip). Thread-safe.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Values are cut to this many bytes, at a character boundary.
inline constexpr size_t ini_max_value_bytes = 10239;

// The stored value, or nothing when the file, section or key is missing (or
// a name is empty). A key stored empty reads as an empty text.
std::optional<std::string> ini_read(const std::filesystem::path& file, std::string_view section, std::string_view key);

// The value from already loaded file bytes (no file access).
std::optional<std::string> ini_lookup(std::string_view contents, std::string_view section, std::string_view key);

// Whether a section or key name reads back as written: not empty, no line
// break, '=', '[' or ']', no blank at either end, no ';' in front.
bool ini_name_storable(std::string_view name);

// The part of a value the format can hold: up to its first CR or LF.
std::string_view ini_storable_value(std::string_view value);

// Sets section/key to value (an empty value is written as "key="), creating
// the file and the section when missing. False, with the file untouched, when
// a name is not storable or the file cannot be written.
bool ini_write(const std::filesystem::path& file, std::string_view section, std::string_view key, std::string_view value);

// The new file bytes after that write (pure); the bytes unchanged when a name
// is not storable.
std::string ini_updated(std::string_view contents, std::string_view section, std::string_view key, std::string_view value);

}  // namespace platform
