#include "library/song_list_text.h"

#include "platform/code_page.h"

namespace {

// Bytes of the GB18030 character at `at`: 1 for ASCII, 4 for a four-byte
// sequence (digit second byte), else 2; never past the end.
size_t char_length(std::string_view text, size_t at) {
    const auto byte = static_cast<uint8_t>(text[at]);
    size_t length = 1;
    if (byte >= 0x80) {
        length = 2;
        if (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9') length = 4;
    }
    return std::min(length, text.size() - at);
}

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool matches_at(std::string_view text, size_t at, std::string_view keyword) {
    size_t k = 0;
    while (k < keyword.size()) {
        if (at >= text.size()) return false;
        const size_t length = char_length(keyword, k);
        if (char_length(text, at) != length) return false;
        if (length == 1 ? fold(text[at]) != fold(keyword[k]) : text.substr(at, length) != keyword.substr(k, length))
            return false;
        at += length;
        k += length;
    }
    return true;
}

}  // namespace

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
    for (size_t at = 0; at <= text.size(); at += (at < text.size() ? char_length(text, at) : 1)) {
        if (matches_at(text, at, keyword)) return true;
    }
    return false;
}
