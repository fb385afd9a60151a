// The run log ("\BIN\config\BUG.log", section [BUG]) as rows a user reads:
// when, what happened and how it went. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TraceRow {
    std::string time;    // "hh:mm", the install's date text, or empty
    std::string event;   // the event's name; empty for a line shown as it is
    std::string detail;  // the outcome, or the whole line when it could not be read
    bool operator==(const TraceRow&) const = default;
};

// The rows of the log's text, in file order; texts GB18030 in and out.
// Section headers, comments and blank lines give no row. A line that is not
// key = status + "—" + time, or up = milliseconds, is kept whole as the detail.
std::vector<TraceRow> trace_rows(std::string_view log);

// "3天2小时5分1秒", from the largest unit that is not zero; GB18030.
std::string duration_text(uint64_t milliseconds);
