#include "playback/lyric_idle_texts.h"

#include "framework/settings.h"
#include "platform/code_page.h"

namespace {

// Reads a number and its unit from the front of `text`; false, changing
// nothing, when they are not there.
bool take_field(std::string_view& text, std::string_view unit, int& value) {
    size_t digits = 0;
    int number = 0;
    while (digits < text.size() && digits < 5 && text[digits] >= '0' && text[digits] <= '9')
        number = number * 10 + (text[digits++] - '0');
    if (digits == 0 || text.substr(digits, unit.size()) != unit) return false;
    value = number;
    text.remove_prefix(digits + unit.size());
    return true;
}

}  // namespace

std::optional<std::tm> read_date_time_text(std::string_view text) {
    const std::string utf8 = platform::gb18030_to_utf8(text);
    std::string_view rest = utf8;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!take_field(rest, "年", year) || !take_field(rest, "月", month) || !take_field(rest, "日", day))
        return std::nullopt;
    if (take_field(rest, "时", hour) && take_field(rest, "分", minute)) take_field(rest, "秒", second);
    if (!rest.empty() || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_sec = second;
    return date;
}

std::array<std::string, 4> lyric_idle_texts(std::string_view album, std::string_view play_count,
                                            std::string_view last_played, const std::tm& now) {
    std::string when;
    if (last_played.empty()) {
        when = platform::utf8_to_gb18030("从未播放过");
    } else if (const std::optional<std::tm> date = read_date_time_text(last_played)) {
        when = format_time_ago(*date, now);
    } else {
        when = last_played;
    }
    return {std::string(album),
            platform::utf8_to_gb18030("播放：") + std::string(play_count) + platform::utf8_to_gb18030("次"),
            platform::utf8_to_gb18030("上次播放：") + when, platform::utf8_to_gb18030("(⊙o⊙) 单击右键可以搜索哦")};
}
