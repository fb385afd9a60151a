// Measuring and drawing UTF-16 text with a Font and a TextFormat, as GDI+
// MeasureString / DrawString do: alignment both ways in the layout box, word
// wrap unless NoWrap, trimming, vertical text (turned 90 degrees clockwise,
// lines right to left), clipping to the box unless NoClip. A layout box of
// width and height 0 is unbounded. Text stops at the first NUL unit.
//
// Each thread has its own text context, but fonts are meant to be drawn on
// the UI thread only.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/brush.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/text_format.h"

namespace platform {

struct TextMeasure {
    RectF box;           // where the text lies in layout-box coordinates
    int characters = 0;  // UTF-16 units laid out
    int lines = 0;
};

TextMeasure measure_string(std::u16string_view text, const Font& font, const TextFormat& format,
                           const RectF& layout = {});

// The bounding box of each range {first unit, unit count}; an empty box for
// a range outside the text.
std::vector<RectF> measure_character_ranges(std::u16string_view text, const Font& font,
                                            const TextFormat& format, const RectF& layout,
                                            const std::vector<std::pair<int, int>>& ranges);

void draw_string(Graphics& graphics, std::u16string_view text, const Font& font,
                 const TextFormat& format, const RectF& layout, const Brush& brush);

}  // namespace platform
