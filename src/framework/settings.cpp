#include "framework/settings.h"

#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "platform/program_path.h"
#include "platform/worker_thread.h"

#include <cstdio>

namespace {

constexpr std::string_view settings_file = "\\Bin\\config\\Setting.ini";
constexpr std::string_view eq_file = "\\Bin\\config\\EQ.ini";
constexpr std::string_view trace_file = "\\BIN\\config\\BUG.log";
constexpr std::string_view em_dash = "\xA1\xAA";

bool write_to(std::string_view file, std::string_view section, std::string_view key, std::string_view value) {
    return platform::ini_write(platform::native_path(file), section, key, value);
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Offset of the last byte satisfying `match` at a character start within
// [0, end), or npos.
template <typename Match>
size_t last_char(std::string_view text, size_t end, Match&& match) {
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < end && i < text.size(); i += platform::gb18030_char_length(text, i))
        if (match(text[i])) found = i;
    return found;
}

size_t last_separator(std::string_view path) { return last_char(path, path.size(), is_separator); }

std::string_view after_last_separator(std::string_view path) {
    size_t sep = last_separator(path);
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

// The extension of the last path component only: a dot in a folder name is
// no extension.
std::string extension_of(std::string_view path) {
    std::string_view name = after_last_separator(path);
    size_t dot = last_char(name, name.size(), [](char c) { return c == '.'; });
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

}  // namespace

std::optional<std::string> read_setting(std::string_view section, std::string_view key) {
    return platform::ini_read(platform::native_path(settings_file), section, key);
}

std::string read_setting(std::string_view section, std::string_view key, std::string_view fallback) {
    return read_setting(section, key).value_or(std::string(fallback));
}

bool write_setting(std::string_view section, std::string_view key, std::string_view value) {
    return write_to(settings_file, section, key, value);
}

bool write_eq_setting(std::string_view section, std::string_view key, std::string_view value) {
    return write_to(eq_file, section, key, value);
}

std::optional<std::string> read_eq_setting(std::string_view section, std::string_view key) {
    return platform::ini_read(platform::native_path(eq_file), section, key);
}

void write_trace(std::string_view key, std::string_view status, bool up) {
    if (up) {
        write_to(trace_file, "BUG", "up", std::to_string(static_cast<int32_t>(platform::tick_count_ms())));
        return;
    }
    write_to(trace_file, "BUG", key, std::string(status) + std::string(em_dash) + time_hhmm());
}

std::string time_hhmm() { return time_hhmm_of(platform::local_time_now()); }

std::string time_hhmm_of(const std::tm& local) {
    char text[8];
    int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    std::snprintf(text, sizeof text, "%02d:%02d", hour, local.tm_min % 60);
    return text;
}

std::string strip_extension(std::string_view path) {
    // The final character is never taken as the dot.
    size_t last_start = last_char(path, path.size(), [](char) { return true; });
    size_t dot = last_char(path, last_start, [](char c) { return c == '.'; });
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(0, dot));
}

std::string file_name_of(std::string_view path) { return std::string(after_last_separator(path)); }

std::string path_part(std::string_view path, int mode) {
    switch (mode) {
    case 1: {
        std::string_view name = after_last_separator(path);
        size_t dot = last_char(name, name.size(), [](char c) { return c == '.'; });
        return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
    }
    case 2:
        return file_name_of(path);
    case 3:
        return extension_of(path);
    case 4: {
        size_t sep = last_separator(path);
        return std::string(sep == std::string_view::npos ? path : path.substr(0, sep));
    }
    case 5:
        return path_part(path_part(path, 4), 2);
    case 6: {
        size_t question = platform::find_ascii(path, '?');
        return extension_of(question == std::string_view::npos ? path : path.substr(0, question));
    }
    default:
        return {};
    }
}

bool start_worker_thread(std::function<void()> work) { return platform::start_detached_thread(std::move(work)); }

std::string format_time_ago(const std::tm& date) { return format_time_ago(date, platform::local_time_now()); }

std::string format_time_ago(const std::tm& date, const std::tm& now) {
    struct Rule {
        int difference;
        const char* suffix;
    };
    int years = now.tm_year - date.tm_year;
    int months = now.tm_mon - date.tm_mon;
    int days = now.tm_mday - date.tm_mday;
    if (years >= 1) return std::to_string(years) + platform::utf8_to_gb18030("年前");
    if (months >= 1) return std::to_string(months) + platform::utf8_to_gb18030("个月前");
    if (days == 2) return platform::utf8_to_gb18030("前天");
    if (days == 1) return platform::utf8_to_gb18030("昨天");
    const Rule rules[] = {
        {days, "天前"},
        {now.tm_hour - date.tm_hour, "小时前"},
        {now.tm_min - date.tm_min, "分钟前"},
        {now.tm_sec - date.tm_sec, "秒前"},
    };
    for (const Rule& rule : rules)
        if (rule.difference >= 1) return std::to_string(rule.difference) + platform::utf8_to_gb18030(rule.suffix);
    return platform::utf8_to_gb18030(now.tm_sec == date.tm_sec ? "刚刚" : "很久前");
}
