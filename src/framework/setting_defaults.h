// The program's defaults for its two settings files: the keys written when a
// file is missing at start, in writing order, and the value a read of an
// absent key takes. A key stored empty or "0" keeps what it says; files are
// never completed. Texts are GB18030. Safe on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct SettingDefault {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

// "\Bin\config\Setting.ini": the 17 keys in writing order.
std::span<const SettingDefault> setting_defaults();
// "\Bin\config\EQ.ini", section "EQconfig": the 29 keys in writing order.
std::span<const SettingDefault> eq_setting_defaults();

inline constexpr std::string_view eq_section = "EQconfig";
inline constexpr std::string_view eq_false = "\xBC\xD9";  // "假"
inline constexpr std::string_view eq_true = "\xD5\xE6";   // "真"

// The default of a key (section and key compared without ASCII case), or
// nothing when the program has none.
std::optional<std::string_view> setting_default(std::string_view section, std::string_view key);
std::optional<std::string_view> eq_setting_default(std::string_view key);

// The stored value, else the default, else "".
std::string read_setting_or_default(std::string_view section, std::string_view key);
std::string read_eq_setting_or_default(std::string_view key);
// The same taken as a number the way the system takes text: leading decimal
// digits with an optional sign, anything else 0.
int32_t read_setting_int(std::string_view section, std::string_view key);

// "[Player] SVoice", the volume remembered for un-muting. It has no default:
// absent, it reads as 100 - Voice, so the volume control shows the volume
// that plays; a stored "" or "0" keeps what it says.
int32_t remembered_volume();

// Text to number as the system's atoi does (leading spaces, sign, digits).
int32_t text_to_int(std::string_view text);
