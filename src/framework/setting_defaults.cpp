#include "framework/setting_defaults.h"

#include "framework/settings.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "platform/program_path.h"

#include <array>
#include <cctype>
#include <limits>

namespace {

constexpr std::array<SettingDefault, 17> settings_table{{
    {"Player", "Voice", "50"},
    {"Player", "PlayMode", "3"},
    {"Player", "BkgColor", "8495872"},
    {"Player", "winAlpha", "255"},
    {"Player", "sknAlpha", "50"},
    {"Player", "listAlpha", "10"},
    {"Setting", "StartWithWindows", "1"},
    {"Setting", "Startswo", "1"},
    {"Setting", "AlbumMin", "1"},
    {"Setting", "speSet", "1"},
    {"Setting", "sound", "-1"},
    {"Setting", "FontName", "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA"},  // "微软雅黑"
    {"Setting", "FontFile", ""},
    {"LrcWindow", "Rectangular", "10,10,600,200"},
    {"LrcWindow", "Color", "567862,189549,255,65535"},
    {"LrcWindow", "BkgAlpha", "80"},
    {"LrcWindow", "TextAlpha", "254"},
}};

constexpr std::array<SettingDefault, 29> eq_table{{
    {eq_section, "OFF", eq_false},  {eq_section, "OFF2", eq_false}, {eq_section, "OFF3", eq_false},
    {eq_section, "OFF4", eq_false}, {eq_section, "RQ1", "15"},      {eq_section, "RQ2", "15"},
    {eq_section, "RQ3", "0"},       {eq_section, "RQ4", "0"},       {eq_section, "RQ5", "0"},
    {eq_section, "RQ6", "0"},       {eq_section, "RQ7", "0"},       {eq_section, "RQ8", "0"},
    {eq_section, "RQ9", "0"},       {eq_section, "RQ10", "0"},      {eq_section, "EQ1", "15"},
    {eq_section, "EQ2", "15"},      {eq_section, "EQ3", "15"},      {eq_section, "EQ4", "15"},
    {eq_section, "EQ5", "15"},      {eq_section, "EQ6", "15"},      {eq_section, "EQ7", "15"},
    {eq_section, "EQ8", "15"},      {eq_section, "EQ9", "15"},      {eq_section, "EQ10", "15"},
    {eq_section, "EQ11", "15"},     {eq_section, "EQ12", "15"},     {eq_section, "EQ13", "15"},
    {eq_section, "EQ14", "15"},     {eq_section, "EQ15", "15"},
}};

std::optional<std::string_view> find_default(std::span<const SettingDefault> table, std::string_view section,
                                             std::string_view key) {
    for (const SettingDefault& entry : table)
        if (platform::equal_ignoring_ascii_case(entry.section, section) &&
            platform::equal_ignoring_ascii_case(entry.key, key))
            return entry.value;
    return std::nullopt;
}

}  // namespace

std::span<const SettingDefault> setting_defaults() { return settings_table; }
std::span<const SettingDefault> eq_setting_defaults() { return eq_table; }

std::optional<std::string_view> setting_default(std::string_view section, std::string_view key) {
    return find_default(settings_table, section, key);
}

std::optional<std::string_view> eq_setting_default(std::string_view key) {
    return find_default(eq_table, eq_section, key);
}

std::string read_setting_or_default(std::string_view section, std::string_view key) {
    if (auto stored = read_setting(section, key)) return *stored;
    return std::string(setting_default(section, key).value_or(""));
}

std::string read_eq_setting_or_default(std::string_view key) {
    if (auto stored = read_eq_setting(eq_section, key)) return *stored;
    return std::string(eq_setting_default(key).value_or(""));
}

int32_t read_setting_int(std::string_view section, std::string_view key) {
    return text_to_int(read_setting_or_default(section, key));
}

int32_t remembered_volume() {
    if (auto stored = read_setting("Player", "SVoice")) return text_to_int(*stored);
    return 100 - read_setting_int("Player", "Voice");
}

int32_t text_to_int(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) break;  // saturate like the C library
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
