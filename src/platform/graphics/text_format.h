// How a text is laid out in its box: the GDI+ string format. Plain data.
#pragma once

#include <cstdint>

namespace platform {

enum class StringAlignment { Near = 0, Center = 1, Far = 2 };

enum class StringTrimming {
    None = 0, Character = 1, Word = 2, EllipsisCharacter = 3, EllipsisWord = 4, EllipsisPath = 5,
};

// GDI+ StringFormatFlags values.
enum StringFormatFlags : uint32_t {
    DirectionVertical = 0x2,
    NoFontFallback = 0x400,
    MeasureTrailingSpaces = 0x800,
    NoWrap = 0x1000,
    LineLimit = 0x2000,
    NoClip = 0x4000,
};

struct TextFormat {
    uint32_t flags = 0;
    StringAlignment alignment = StringAlignment::Near;       // along the line
    StringAlignment line_alignment = StringAlignment::Near;  // across lines
    StringTrimming trimming = StringTrimming::Character;
    // Typographic: no padding around the text and no trimming; the default
    // format pads each line end by 1/6 em.
    bool typographic = false;

    static TextFormat generic_default() { return {}; }
    static TextFormat generic_typographic() {
        TextFormat f;
        f.trimming = StringTrimming::None;
        f.typographic = true;
        return f;
    }
};

}  // namespace platform
