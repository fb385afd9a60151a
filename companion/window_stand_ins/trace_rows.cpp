#include "trace_rows.h"

#include "platform/code_page.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

constexpr std::string_view em_dash = "\xA1\xAA";

struct EventName {
    std::string_view key;
    std::string_view utf8;
};

constexpr EventName event_names[] = {
    {"install", "安装"},           {"Start", "启动"},
    {"up", "开机时长"},            {"CreateSqldb", "建立数据库"},
    {"OpenSqldb", "打开数据库"},   {"Play", "播放"},
    {"Open", "打开网页"},          {"AddOnlineSong", "添加在线歌曲"},
    {"SingleInstance", "单实例"},  {"Companion", "组件"},
};

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string event_name(std::string_view key) {
    for (const EventName& name : event_names)
        if (platform::equal_ignoring_ascii_case(key, name.key)) return platform::utf8_to_gb18030(name.utf8);
    return std::string(key);
}

// The last dash that starts a character: a dash's bytes can also end one
// character and begin the next.
size_t last_dash(std::string_view value) {
    size_t found = std::string_view::npos;
    for (size_t at = 0; at < value.size(); at += platform::gb18030_char_length(value, at))
        if (value.substr(at, em_dash.size()) == em_dash) found = at;
    return found;
}

// "OK" and "NO" in words, with the reason after the first comma.
std::string outcome_text(std::string_view status) {
    const size_t comma = platform::find_ascii(status, ',');
    const std::string_view word = status.substr(0, comma);
    std::string text;
    if (word == "OK") text = platform::utf8_to_gb18030("成功");
    else if (word == "NO") text = platform::utf8_to_gb18030("失败");
    else return std::string(status);
    if (comma != std::string_view::npos) text += platform::utf8_to_gb18030("：") + std::string(status.substr(comma + 1));
    return text;
}

// The tick count is written as a signed 32-bit number: past 24.8 days it
// turns negative.
std::optional<uint64_t> uptime_of(std::string_view value) {
    int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < INT32_MIN || number > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint64_t>(number < 0 ? number + (int64_t{1} << 32) : number);
}

std::optional<TraceRow> row_of(std::string_view line) {
    const size_t equals = platform::find_ascii(line, '=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
    if (key.empty()) return std::nullopt;
    if (platform::equal_ignoring_ascii_case(key, "up")) {
        const std::optional<uint64_t> uptime = uptime_of(value);
        if (!uptime) return std::nullopt;
        return TraceRow{"", event_name(key), platform::utf8_to_gb18030("启动时已开机 ") + duration_text(*uptime)};
    }
    const size_t dash = last_dash(value);
    if (dash == std::string_view::npos) return std::nullopt;
    return TraceRow{std::string(trimmed(value.substr(dash + em_dash.size()))), event_name(key),
                    outcome_text(trimmed(value.substr(0, dash)))};
}

}  // namespace

std::vector<TraceRow> trace_rows(std::string_view log) {
    std::vector<TraceRow> rows;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string_view::npos) end = log.size();
        const std::string_view line = trimmed(log.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';' || (line.front() == '[' && line.back() == ']')) continue;
        rows.push_back(row_of(line).value_or(TraceRow{"", "", std::string(line)}));
    }
    return rows;
}

std::string duration_text(uint64_t milliseconds) {
    struct Unit {
        uint64_t seconds;
        std::string_view utf8;
    };
    constexpr Unit units[] = {{86400, "天"}, {3600, "小时"}, {60, "分"}, {1, "秒"}};
    uint64_t left = milliseconds / 1000;
    std::string text;
    for (const Unit& unit : units) {
        const uint64_t count = left / unit.seconds;
        left %= unit.seconds;
        if (count > 0 || !text.empty() || unit.seconds == 1)
            text += std::to_string(count) + platform::utf8_to_gb18030(unit.utf8);
    }
    return text;
}
