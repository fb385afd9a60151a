// The album picture cache: one file per singer in the program folder's
// "\Album\" folder, named safe_file_name(singer) + ".u", holding the
// picture's bytes with their halves swapped around a 24-byte separator (no
// header, no checksum). Any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view album_cache_separator = "@#$---@#$Kj5729@#$---@#$";
// A picture of this many bytes or fewer is an error page, not a picture.
inline constexpr size_t album_picture_min_bytes = 801;
// The largest picture fetched or read back.
inline constexpr size_t album_picture_max_bytes = size_t{8} << 20;

// h = n / 2: the last n - h bytes, the separator, the first h bytes.
std::string scramble_halves(std::string_view picture);
// Part 2 then part 1 when the separator occurs exactly once; else empty.
std::string unscramble_halves(std::string_view stored);

// <program folder>/Album/<safe_file_name(singer)>.u
std::filesystem::path album_cache_path(std::string_view singer);
// Stores a picture of more than 800 bytes in cache form, replacing the
// singer's file whole (temporary file, then rename); false when it is too
// small or cannot be written.
bool store_album_picture(std::string_view singer, std::string_view picture);
// The singer's cached picture; nothing when there is no file.
std::optional<std::string> read_album_picture(std::string_view singer);
