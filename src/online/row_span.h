// Which rows of a list laid out at a fixed pitch reach a band of pixels:
// the lists hit-test and paint only those, so a pointer move or a paint
// costs the same for ten rows as for a hundred thousand. Pure; any thread.
#pragma once

#include <cstdint>

struct RowSpan {
    int32_t first = 1;  // 1-based; first > last when no row reaches the band
    int32_t last = 0;
};

struct RowLayout {
    int32_t first_start = 0;  // where row 1 begins (after scrolling)
    int32_t pitch = 1;        // from one row's start to the next; below 1 counts as 1
    int32_t extent = 0;       // how far a row and its boxes reach from its start
    int32_t count = 0;
};

// The rows whose [start, start + extent) meets [from, to).
RowSpan rows_overlapping(const RowLayout& layout, int32_t from, int32_t to);
