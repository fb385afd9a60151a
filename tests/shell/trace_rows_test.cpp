// The run log read as rows: each line of the log to (time, event, detail),
// a line that cannot be read kept whole, never a crash.
#include "companion/window_stand_ins/trace_rows.h"

#include "platform/code_page.h"
#include "gb_text.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* time;
    const char* event;
    const char* detail;
};

std::vector<TraceRow> in_gb(const std::vector<Row>& rows) {
    std::vector<TraceRow> converted;
    for (const Row& row : rows) converted.push_back({gb(row.time), gb(row.event), gb(row.detail)});
    return converted;
}

}  // namespace

void PrintTo(const TraceRow& row, std::ostream* out) {
    *out << "{" << platform::gb18030_to_utf8(row.time) << " | " << platform::gb18030_to_utf8(row.event) << " | "
         << platform::gb18030_to_utf8(row.detail) << "}";
}

TEST(TraceRows, EachLineReadsAsTimeEventAndDetail) {
    struct Case {
        std::string line;  // GB18030
        Row row;
    } cases[] = {
        {gb("Start=OK—08:51"), {"08:51", "启动", "成功"}},
        {gb("Play=NO,ID:风起在第七站台—12:05"), {"12:05", "播放", "失败：ID:风起在第七站台"}},
        {gb("Open=NO,xdg-open—08:51"), {"08:51", "打开网页", "失败：xdg-open"}},
        {gb("CreateSqldb=NO,磁盘已满—11:30"), {"11:30", "建立数据库", "失败：磁盘已满"}},
        {gb("install=OK—2026年12月13日9时5分"), {"2026年12月13日9时5分", "安装", "成功"}},
        {gb("Companion=NO,Audio.so—01:00"), {"01:00", "组件", "失败：Audio.so"}},
        {gb("  start = OK—08:51 \r"), {"08:51", "启动", "成功"}},                 // names without case, blanks
        {gb("Backup=DONE—10:10"), {"10:10", "Backup", "DONE"}},                   // an event the log may gain
        {gb("Play=NO,ID:一—二—03:04"), {"03:04", "播放", "失败：ID:一—二"}},    // a dash in the title
        {gb("Start=OK—"), {"", "启动", "成功"}},
        {"up=3390959", {"", "开机时长", "启动时已开机 56分30秒"}},
        {"up=-5", {"", "开机时长", "启动时已开机 49天17小时2分47秒"}},  // the tick count past 24.8 days
    };
    for (const Case& c : cases)
        EXPECT_EQ(trace_rows(c.line), in_gb({c.row})) << platform::gb18030_to_utf8(c.line);
}

TEST(TraceRows, ALineThatCannotBeReadIsShownWhole) {
    const std::string lines[] = {
        "garbage line",
        gb("=OK—08:51"),                  // no event
        "Start=OK",                       // no time
        "up=soon",                        // no number
        "up=99999999999",                 // more than the tick count holds
        "Start=OK\xB0\xA1\xAA\xB0",       // the dash's bytes across two characters are no dash
        "\xFF\xFE=\x81",                  // broken bytes
        gb("[BUG"),
        gb("中文说明"),
    };
    for (const std::string& line : lines) {
        const std::vector<TraceRow> rows = trace_rows(line);
        ASSERT_EQ(rows.size(), 1u) << line;
        EXPECT_EQ(rows[0], (TraceRow{"", "", line})) << line;
    }
}

TEST(TraceRows, AWholeLogKeepsItsOrderAndSkipsHeadersCommentsAndBlankLines) {
    const std::string log = gb("[BUG]\r\ninstall=OK—2026年12月13日9时\r\n\r\n; a note\r\nStart=OK—08:51\r\nup=61000\n"
                               "what?\r\nPlay=NO,ID:晚安—08:52");
    EXPECT_EQ(trace_rows(log), in_gb({{"2026年12月13日9时", "安装", "成功"},
                                      {"08:51", "启动", "成功"},
                                      {"", "开机时长", "启动时已开机 1分1秒"},
                                      {"", "", "what?"},
                                      {"08:52", "播放", "失败：ID:晚安"}}));
    EXPECT_TRUE(trace_rows("").empty());
    EXPECT_TRUE(trace_rows("[BUG]\r\n\r\n").empty());
}

TEST(TraceRows, DurationsStartAtTheirLargestUnit) {
    struct Case {
        uint64_t milliseconds;
        const char* text;
    } cases[] = {
        {0, "0秒"}, {999, "0秒"}, {61'000, "1分1秒"}, {3'600'000, "1小时0分0秒"}, {90'061'000, "1天1小时1分1秒"},
    };
    for (const Case& c : cases) EXPECT_EQ(duration_text(c.milliseconds), gb(c.text)) << c.milliseconds;
}
