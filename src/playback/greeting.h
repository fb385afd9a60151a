// The greeting texts of the spectrum panel and the start-up splash: a
// greeting by the time of day, and today's special day or anniversary.
// Texts are GB18030. The pure forms take the time and the day; the others
// read the local clock (and mark_records: UI thread only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/anniversaries.h"

// The last greeting_for_now.
extern std::string greeting_text;

// "hh:mm" (24-hour) compared as text against the bounds of the day's parts.
std::string greeting_for_time(std::string_view hhmm);
std::string greeting_for_now();

struct CalendarDay {
    int32_t year = 0;
    int32_t month = 0;    // 1..12
    int32_t day = 0;      // 1..31
    int32_t weekday = 0;  // 1 Sunday .. 7 Saturday
};
CalendarDay calendar_day_of(int32_t year, int32_t month, int32_t day);
CalendarDay today();

// Mother's day, Father's day, Thanksgiving (the fourth Thursday of November),
// else the last mark of the day, whose colour is then written to `colour`,
// else "暂无纪念日". Format 1 answers the bare text ("" for no day); any
// other puts month + "月" + day + "日 " in front.
std::string anniversary_text_on(const CalendarDay& day, const std::vector<MarkRecord>& marks, int32_t format,
                                int32_t& colour);
std::string anniversary_text(int32_t format, int32_t& colour);

// An OLE date (days since 1899-12-30, the fraction the time of day) as the
// date picture (d dd M MM yy yyyy) followed by the time picture (h hh H HH
// m mm s ss tt; with `hour24` h and hh count 24 hours). A picture shorter
// than 3 bytes is left out; a date outside the years 100..9999 gives "".
std::string format_date_time(double date_time, std::string_view date_format, std::string_view time_format, bool hour24);
// The local time now as an OLE date.
double ole_date_now();
