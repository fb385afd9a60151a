#include "shell/date_time_text.h"

#include "platform/code_page.h"

namespace {

std::string number(int value) { return std::to_string(value); }

}  // namespace

std::string date_time_text(const std::tm& local) {
    static const std::string year = platform::utf8_to_gb18030("年"), month = platform::utf8_to_gb18030("月"),
                             day = platform::utf8_to_gb18030("日"), hour = platform::utf8_to_gb18030("时"),
                             minute = platform::utf8_to_gb18030("分"), second = platform::utf8_to_gb18030("秒");
    std::string text =
        number(local.tm_year + 1900) + year + number(local.tm_mon + 1) + month + number(local.tm_mday) + day;
    if (local.tm_sec != 0)
        return text + number(local.tm_hour) + hour + number(local.tm_min) + minute + number(local.tm_sec) + second;
    if (local.tm_min != 0) return text + number(local.tm_hour) + hour + number(local.tm_min) + minute;
    if (local.tm_hour != 0) return text + number(local.tm_hour) + hour;
    return text;
}
