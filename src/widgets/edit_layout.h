// Where the edit box lays out its one text line: the horizontal scrolling
// that keeps the caret inside the visible text area, and the caret index
// under a pointer x. Pure: the box hands in the measured widths.
// Any thread.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/value_records.h"

// The layout rectangle L after a scroll by mode (0: after typing, 2: after
// deleting, 3: after the arrow keys, 4: the correction after the others);
// caret_width is the width of the text before the caret, text_width that of
// the whole text, area the visible text area V. Other modes keep L.
RectF scroll_layout(int32_t mode, float caret_width, float text_width, const RectF& area, const RectF& layout);

// The caret index for a pointer offset x from the text's origin: the longest
// prefix narrower than x, 0 when none is. prefix_width(i) measures the first
// i units.
int32_t caret_index_at(float x, int32_t length, const std::function<float(int32_t)>& prefix_width);
