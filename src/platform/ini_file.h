// INI files with the private-profile semantics the program relies on: names
// compare case-insensitively (ASCII), the first matching section and key win,
// values are trimmed and lose one pair of enclosing quotes, ';' starts a
// comment line, CRLF and LF both read. Writes replace one value in place and
// keep every other byte; they are atomic and serialised per process.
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

// Sets section/key to value (an empty value is written as "key="), creating
// the file and the section when missing. False when it cannot be written.
bool ini_write(const std::filesystem::path& file, std::string_view section, std::string_view key, std::string_view value);

// The new file bytes after that write (pure).
std::string ini_updated(std::string_view contents, std::string_view section, std::string_view key, std::string_view value);

}  // namespace platform
