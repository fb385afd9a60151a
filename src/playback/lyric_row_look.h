// How one lyric row looks at its place in the view: the current line in
// yellow inside the band between 30 and h - 50, other rows in white, rows
// near the top and bottom edges fading in three steps. Pure; any thread.
#pragma once

#include <cstdint>

#include "framework/value_records.h"

enum class LyricRowStyle : int32_t { Line = 2, Current = 3 };  // the view's text styles

struct LyricRowLook {
    LyricRowStyle style = LyricRowStyle::Line;
    ARGB colour = 0;
};

// `y` is the row's top in the view, `view_height` the view's height.
LyricRowLook lyric_row_look(int32_t y, int32_t view_height, bool is_current);
