#include "library/song_list_text.h"

#include "platform/code_page.h"

std::string last_played_text(const std::tm& time) {
    std::string text = std::to_string(time.tm_year + 1900) + "年" + std::to_string(time.tm_mon + 1) + "月" +
                       std::to_string(time.tm_mday) + "日";
    if (time.tm_sec != 0) {
        text += std::to_string(time.tm_hour) + "时" + std::to_string(time.tm_min) + "分" + std::to_string(time.tm_sec) +
                "秒";
    } else if (time.tm_min != 0) {
        text += std::to_string(time.tm_hour) + "时" + std::to_string(time.tm_min) + "分";
    } else if (time.tm_hour != 0) {
        text += std::to_string(time.tm_hour) + "时";
    }
    return platform::utf8_to_gb18030(text);
}

std::string group_header_text(std::string_view name, int32_t song_count, int32_t current_song) {
    std::string text = std::string(name) + "  [" + std::to_string(song_count);
    if (current_song != 0) text += "/" + std::to_string(current_song);
    return text + "]";
}

bool contains_keyword(std::string_view text, std::string_view keyword) {
    for (size_t at = 0; at <= text.size(); at += (at < text.size() ? platform::gb18030_char_length(text, at) : 1)) {
        if (platform::gb18030_matches_at(text, at, keyword, true)) return true;
    }
    return false;
}
