#include "library/song_list_text.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "gb_text.h"

namespace {

TEST(LastPlayedText, DropsTrailingZeroFields) {
    struct Case {
        int hour, minute, second;
        const char* utf8;
    };
    const Case cases[] = {
        {14, 5, 9, "2024年5月3日14时5分9秒"}, {14, 5, 0, "2024年5月3日14时5分"},
        {14, 0, 0, "2024年5月3日14时"},       {0, 0, 0, "2024年5月3日"},
        {0, 0, 7, "2024年5月3日0时0分7秒"},   {0, 30, 0, "2024年5月3日0时30分"},
    };
    for (const Case& c : cases) {
        std::tm time{};
        time.tm_year = 124;
        time.tm_mon = 4;
        time.tm_mday = 3;
        time.tm_hour = c.hour;
        time.tm_min = c.minute;
        time.tm_sec = c.second;
        EXPECT_EQ(last_played_text(time), gb(c.utf8)) << c.utf8;
    }
}

TEST(GroupHeaderText, ShowsTheCurrentSongOnlyWhenSet) {
    EXPECT_EQ(group_header_text("Rock", 12, 0), "Rock  [12]");
    EXPECT_EQ(group_header_text("Rock", 12, 3), "Rock  [12/3]");
}

TEST(ContainsKeyword, MatchesOnCharacterBoundaries) {
    struct Case {
        std::string text, keyword;
        bool found;
    };
    const std::string emoji = gb("😀");   // four bytes
    const std::string two = gb("中文");  // D6 D0 CE C4
    const Case cases[] = {
        {"Love Song", "love", true},
        {"Love Song", "SONG", true},
        {"Love Song", "songs", false},
        {two, gb("文"), true},
        {two, std::string("\xD0\xCE"), false},  // the middle two bytes: starts on a trail byte
        {gb("歌A"), gb("歌a"), true},
        {std::string("\x81\x41"), std::string("\x81\x61"), false},  // a trail byte is no letter
        {gb("😀x"), "x", true},
        {emoji, emoji.substr(2, 2), false},  // inside a four-byte character
        {"abc", "", true},
        {"", "a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(contains_keyword(c.text, c.keyword), c.found) << c.keyword;
}

}  // namespace
