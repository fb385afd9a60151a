#include "online/row_span.h"

#include <gtest/gtest.h>

namespace {

struct SpanRow {
    const char* rule;
    RowLayout layout;
    int32_t from;
    int32_t to;
    RowSpan expected;
};

bool operator==(const RowSpan& a, const RowSpan& b) { return a.first == b.first && a.last == b.last; }

TEST(RowsOverlapping, Table) {
    const RowLayout chart{.first_start = 27, .pitch = 27, .extent = 20, .count = 10};
    const RowLayout results{.first_start = -30, .pitch = 40, .extent = 40, .count = 100};
    const SpanRow rows[] = {
        {"a point on row 1", chart, 37, 38, {1, 1}},
        {"a row's first pixel", chart, 54, 55, {2, 2}},
        {"a row's last pixel", chart, 73, 74, {2, 2}},
        {"the gap below a row", chart, 50, 51, {2, 1}},
        {"the header above row 1", chart, 10, 11, {1, 0}},
        {"past the last row", chart, 400, 401, {11, 10}},
        {"a whole widget", chart, 0, 240, {1, 8}},
        {"scrolled rows from above", results, 0, 360, {1, 10}},
        {"a point in a scrolled row", results, 15, 16, {2, 2}},
        {"boxes reaching into the next row", {.first_start = 0, .pitch = 10, .extent = 31, .count = 9}, 35, 36, {2, 4}},
        {"no rows", {.first_start = 0, .pitch = 10, .extent = 10, .count = 0}, 0, 100, {1, 0}},
        {"an empty band", chart, 40, 40, {1, 0}},
        {"a pitch of 0 counts as 1", {.first_start = 0, .pitch = 0, .extent = 1, .count = 5}, 2, 3, {3, 3}},
        {"far coordinates do not wrap", chart, INT32_MIN, INT32_MAX, {1, 10}},
    };
    for (const SpanRow& row : rows) {
        const RowSpan span = rows_overlapping(row.layout, row.from, row.to);
        const bool none = row.expected.first > row.expected.last;
        EXPECT_TRUE(none ? span.first > span.last : span == row.expected)
            << row.rule << ": " << span.first << ".." << span.last;
    }
}

}  // namespace
