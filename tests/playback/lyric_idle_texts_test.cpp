#include "playback/lyric_idle_texts.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "gb_text.h"

namespace {

TEST(LyricIdleTexts, LastPlayedAsHowLongAgo) {
    const std::optional<std::tm> now = read_date_time_text(gb("2024年5月3日14时5分9秒"));
    ASSERT_TRUE(now);
    EXPECT_EQ(now->tm_year, 124);
    EXPECT_EQ(now->tm_mon, 4);
    EXPECT_EQ(now->tm_sec, 9);
    struct Case {
        const char* rule;
        std::string last_played;
        std::string shown;  // UTF-8
    };
    const Case cases[] = {
        {"never played", "", "上次播放：从未播放过"},
        {"full date and time", gb("2024年5月3日14时4分9秒"), "上次播放：1分钟前"},
        {"seconds zero: no seconds written", gb("2024年5月3日13时5分"), "上次播放：1小时前"},
        {"only the hour", gb("2024年5月1日14时"), "上次播放：前天"},
        {"midnight: the date alone", gb("2023年5月3日"), "上次播放：1年前"},
        {"the same second", gb("2024年5月3日14时5分9秒"), "上次播放：刚刚"},
        {"not a date-time: shown as it is", "yesterday", "上次播放：yesterday"},
        {"a month 13 is no date", gb("2024年13月3日"), "上次播放：2024年13月3日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::array<std::string, 4> texts = lyric_idle_texts(gb("专辑"), "12", c.last_played, *now);
        EXPECT_EQ(texts[0], gb("专辑"));
        EXPECT_EQ(texts[1], gb("播放：12次"));
        EXPECT_EQ(texts[2], gb(c.shown));
        EXPECT_EQ(texts[3], gb("(⊙o⊙) 单击右键可以搜索哦"));
    }
}

}  // namespace
