#include "playback/greeting.h"

#include <array>
#include <cmath>
#include <ctime>

#include "platform/code_page.h"

std::string greeting_text;

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    int64_t year, month, day;
};
CivilDate civil_from_days(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

constexpr int64_t ole_epoch_days = -25569;  // 1899-12-30 from 1970-01-01

struct Fields {
    int64_t year, month, day, hour, minute, second;
};

std::string two(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// One picture: runs of the same letter are fields, text in single quotes
// and every other byte is copied.
std::string apply_picture(std::string_view picture, const Fields& f, bool hour24) {
    std::string out;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            const size_t end = picture.find('\'', i + 1);
            out += picture.substr(i + 1, (end == std::string_view::npos ? picture.size() : end) - i - 1);
            i = end == std::string_view::npos ? picture.size() : end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        const int64_t hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
        auto field = [&](int64_t v) { out += run >= 2 ? two(v) : std::to_string(v); };
        switch (c) {
            case 'd':
                field(f.day);
                break;
            case 'M':
                field(f.month);
                break;
            case 'y':
                out += run >= 4 ? std::to_string(f.year) : two(f.year % 100);
                break;
            case 'h':
                field(hour24 ? f.hour : hour12);
                break;
            case 'H':
                field(f.hour);
                break;
            case 'm':
                field(f.minute);
                break;
            case 's':
                field(f.second);
                break;
            case 't':
                out += (f.hour < 12 ? "AM" : "PM");
                break;
            default:
                out.append(run, c);
        }
        i += run;
    }
    return out;
}

}  // namespace

std::string greeting_for_time(std::string_view hhmm) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> parts{{
        {"04:59", "深夜好！"},
        {"06:59", "早上好！"},
        {"11:59", "上午好！"},
        {"12:59", "中午好！"},
        {"18:59", "下午好！"},
        {"23:59", "晚上好！"},
    }};
    for (const auto& [bound, greeting] : parts)
        if (hhmm <= bound) return platform::utf8_to_gb18030(greeting);
    return {};
}

std::string greeting_for_now() {
    greeting_text = greeting_for_time(format_date_time(ole_date_now(), {}, "hh:mm", true));
    return greeting_text;
}

CalendarDay calendar_day_of(int32_t year, int32_t month, int32_t day) {
    const int64_t days = days_from_civil(year, month, day);
    // 1970-01-01 was a Thursday (5).
    const auto weekday = static_cast<int32_t>(((days % 7 + 7) % 7 + 4) % 7 + 1);
    return {year, month, day, weekday};
}

CalendarDay today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday + 1};
}

std::string anniversary_text_on(const CalendarDay& day, const std::vector<MarkRecord>& marks, int32_t format,
                                int32_t& colour) {
    constexpr int32_t sunday = 1, thursday = 5;
    std::string text;
    if (day.month == 5 && day.day >= 8 && day.day <= 14 && day.weekday == sunday)
        text = platform::utf8_to_gb18030("母亲节");
    else if (day.month == 6 && day.day >= 15 && day.day <= 21 && day.weekday == sunday)
        text = platform::utf8_to_gb18030("父亲节");
    else if (day.month == 11 && day.day >= 22 && day.day <= 28 && day.weekday == thursday)
        text = platform::utf8_to_gb18030("感恩节");
    else
        for (const MarkRecord& mark : marks)
            if (mark.month == day.month && mark.day == day.day) {
                text = mark.text;
                colour = mark.colour;
            }
    if (format == 1) return text;
    if (text.empty()) text = platform::utf8_to_gb18030("暂无纪念日");
    return std::to_string(day.month) + platform::utf8_to_gb18030("月") + std::to_string(day.day) +
           platform::utf8_to_gb18030("日 ") + text;
}

std::string anniversary_text(int32_t format, int32_t& colour) {
    return anniversary_text_on(today(), mark_records, format, colour);
}

std::string format_date_time(double date_time, std::string_view date_format, std::string_view time_format,
                             bool hour24) {
    constexpr double first_day = -657434, last_day = 2958466;  // 100-01-01 .. 9999-12-31 (whole day)
    if (!std::isfinite(date_time) || date_time < first_day || date_time >= last_day) return {};
    // Negative dates count the fraction away from zero, as OLE dates do.
    const double whole = std::trunc(date_time);
    const double fraction = std::fabs(date_time - whole);
    auto seconds = static_cast<int64_t>(std::llround(fraction * 86400));
    int64_t days = static_cast<int64_t>(whole) + ole_epoch_days;
    if (seconds >= 86400) seconds -= 86400, ++days;
    const CivilDate date = civil_from_days(days);
    const Fields f{date.year, date.month, date.day, seconds / 3600, seconds / 60 % 60, seconds % 60};
    std::string out;
    if (date_format.size() >= 3) out += apply_picture(date_format, f, hour24);
    if (time_format.size() >= 3) out += apply_picture(time_format, f, hour24);
    return out;
}

double ole_date_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int64_t days = days_from_civil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - ole_epoch_days;
    return static_cast<double>(days) + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}
