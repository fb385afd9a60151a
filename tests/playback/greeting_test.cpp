#include "playback/greeting.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "gb_text.h"

namespace {

TEST(Greeting, ByTheTimeOfDay) {
    struct Case {
        const char* time;
        const char* greeting;
    };
    for (Case c :
         {Case{"00:00", "深夜好！"}, Case{"04:30", "深夜好！"}, Case{"05:00", "早上好！"}, Case{"11:59", "上午好！"},
          Case{"12:00", "中午好！"}, Case{"18:59", "下午好！"}, Case{"19:00", "晚上好！"}, Case{"23:59", "晚上好！"}})
        EXPECT_EQ(greeting_for_time(c.time), gb(c.greeting)) << c.time;
}

TEST(Greeting, NowStoresItsText) {
    EXPECT_EQ(greeting_for_now(), greeting_text);
    EXPECT_FALSE(greeting_text.empty());
}

TEST(Anniversary, SpecialDaysMarksAndFormats) {
    const std::vector<MarkRecord> marks{
        {3, 8, gb("妇女节"), 0x0000FF},
        {3, 8, gb("纪念日"), 0x00FF00},
        {5, 12, gb("不显示"), 0x123456},
    };
    struct Case {
        const char* rule;
        CalendarDay day;
        int32_t format;
        const char* text;
        int32_t colour;
    };
    const Case cases[] = {
        {"mother's day: a Sunday from the 8th to the 14th of May", calendar_day_of(2024, 5, 12), 2, "5月12日 母亲节",
         7},
        {"father's day: a Sunday from the 15th to the 21st of June", calendar_day_of(2024, 6, 16), 2, "6月16日 父亲节",
         7},
        {"thanksgiving: the fourth Thursday of November", calendar_day_of(2024, 11, 28), 1, "感恩节", 7},
        {"the third Thursday is no thanksgiving", calendar_day_of(2024, 11, 21), 2, "11月21日 暂无纪念日", 7},
        {"a weekday in the mother's-day week is not", calendar_day_of(2024, 5, 13), 1, "", 7},
        {"two marks on one day: the later one, in its colour", calendar_day_of(2024, 3, 8), 1, "纪念日", 0x00FF00},
        {"no day in format 2 shows the date without leading zeros", calendar_day_of(2024, 12, 1), 2,
         "12月1日 暂无纪念日", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        int32_t colour = 7;
        EXPECT_EQ(anniversary_text_on(c.day, marks, c.format, colour), gb(c.text));
        EXPECT_EQ(colour, c.colour);
    }
}

TEST(CalendarDay, Weekdays) {
    EXPECT_EQ(calendar_day_of(2024, 5, 12).weekday, 1);   // Sunday
    EXPECT_EQ(calendar_day_of(2024, 11, 28).weekday, 5);  // Thursday
    EXPECT_EQ(calendar_day_of(1970, 1, 1).weekday, 5);
    EXPECT_EQ(calendar_day_of(1899, 12, 30).weekday, 7);  // Saturday
}

TEST(FormatDateTime, PicturesOfOleDates) {
    struct Case {
        double date;
        const char* date_format;
        const char* time_format;
        bool hour24;
        const char* text;
    };
    const Case cases[] = {
        {45424.5625, "", "hh:mm", true, "13:30"},  // 2024-05-12 13:30
        {45424.5625, "", "hh:mm", false, "01:30"},
        {45424.5625, "yyyy-MM-dd ", "HH:mm:ss", false, "2024-05-12 13:30:00"},
        {45424.0, "d/M/yy", "", false, "12/5/24"},
        {0.25, "yyyy'年'M'月'", "", false, "1899年12月"},
        {-1.25, "yyyy-MM-dd ", "hh:mm", true, "1899-12-29 06:00"},
        {1e9, "yyyy", "hh:mm", true, ""},
        {45424.0, "dd", "mm", true, ""},  // pictures under 3 bytes are left out
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_date_time(c.date, c.date_format, c.time_format, c.hour24), c.text) << c.date;
}

}  // namespace
