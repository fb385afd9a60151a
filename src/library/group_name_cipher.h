// The group-name cipher: a group's display name (GB18030 bytes) and the name
// of its table (two salt letters "A".."Z", then two letters "A".."P" per
// byte). Table names in existing files were made by exactly these steps,
// 1-based positions and all, so the steps are a file format.
// Pure functions apart from the salt draw; safe on any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The key every caller passes, for every group and both directions.
inline constexpr std::string_view group_name_key = "rw#5831";

// Two letters "A".."Z" from the program's random engine.
std::string random_salt();
using SaltSource = std::function<std::string()>;

// One layer per repeat (once when none is given, the text unchanged for 0);
// the empty text stays empty. Each layer draws its own salt.
std::string encipher_group_name(std::string_view text, std::string_view key, std::optional<int> repeat = {},
                                const SaltSource& draw_salt = random_salt);
std::string decipher_group_name(std::string_view text, std::string_view key, std::optional<int> repeat = {});

std::string encipher_group_name_once(std::string_view text, std::string_view key, std::string_view salt);
std::string decipher_group_name_once(std::string_view text, std::string_view key);

// 0x00 -> "AA", 0x7F -> "HP", 0xFF -> "PP".
std::string byte_to_letters(uint8_t byte);
// Letters as base-16 digits, each its case-insensitive position in "A".."Z"
// minus one, most significant first: "HP" -> 127. A byte that is no letter
// counts as digit -1. With `text`, the value is also written as decimal text.
int64_t letters_to_number(std::string_view letters, std::string* text = nullptr);
