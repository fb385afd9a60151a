// Text styles: a FontSpec made into what drawing needs (string format, font,
// text colour and, for the Shadow bit, a glow colour), measuring, and drawing
// a text in a box with its optional glow. Styles are made, measured and drawn
// on the UI thread only: the text engine is not shared between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/draw.h"
#include "framework/value_records.h"
#include "framework/wide_text.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text_format.h"

// The bits of FontStyleBits that make_text_style reads.
struct FontStyleBit {
    static constexpr FontStyleBits Bold = 1;
    static constexpr FontStyleBits Italic = 2;
    static constexpr FontStyleBits Strikeout = 4;
    static constexpr FontStyleBits Underline = 8;
    static constexpr FontStyleBits AlignNear = 32;
    static constexpr FontStyleBits AlignCenter = 64;
    static constexpr FontStyleBits AlignFar = 128;
    static constexpr FontStyleBits LineNear = 256;
    static constexpr FontStyleBits LineCenter = 512;
    static constexpr FontStyleBits LineFar = 1024;
    static constexpr FontStyleBits Vertical = 2048;
    static constexpr FontStyleBits Shadow = 4096;
};

struct TextStyle {
    std::optional<platform::TextFormat> format;
    std::shared_ptr<const platform::Font> font;  // null when the family is not found
    std::optional<ARGB> brush;
    std::optional<ARGB> shadow_brush;  // only with the Shadow bit
    int32_t shadow = 0;                // 1 with the Shadow bit
    FontSpec font_spec;
};

// Pure parts of make_text_style, exposed for tests.
struct TextAlignment {
    platform::StringAlignment alignment = platform::StringAlignment::Near;
    platform::StringAlignment line_alignment = platform::StringAlignment::Near;
};
TextAlignment text_alignment_for(FontStyleBits style);
uint32_t string_format_flags_for(FontStyleBits style, bool no_wrap);
int font_style_for(FontStyleBits style);  // GDI+ FontStyle bits
// The glow's shrunk size: a third of the box each way, truncated.
Size glow_size_for(int32_t box_w, int32_t box_h);

// A font_spec of size 0 is first replaced by default_font_spec().
TextStyle make_text_style(FontSpec& font_spec, bool no_wrap = false, bool typographic = false);
FontSpec default_font_spec();
void free_text_style(TextStyle& style);

// The unbounded box of the text (up to its first NUL), truncated.
Size measure_text(const WideText& text, const TextStyle& style, Graphics* graphics = nullptr);

// With exact, rect is the text's box; otherwise the box is measured in rect.
// The glow is drawn first, at the box.
void draw_text(Graphics* graphics, const TextStyle& style, const WideText& text, const RectF& rect, bool exact);
