#include "framework/value_records.h"

#include "framework/toolkit_defaults.h"

Rect make_rect(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, w, h}; }

Rect rect_from_edges(const EdgeRect& e) { return {e.left, e.top, e.right - e.left, e.bottom - e.top}; }

RectF rect_to_rectf(const Rect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

Point make_point(int32_t x, int32_t y) { return {x, y}; }

Size make_size(int32_t w, int32_t h) { return {w, h}; }

Point subtract_point(Point& point, const Point& offset) {
    point.x -= offset.x;
    point.y -= offset.y;
    return point;
}

Point subtract_point(Point& point, const Rect& offset) { return subtract_point(point, Point{offset.x, offset.y}); }

int32_t pack_point(const Point& p) {
    return static_cast<int32_t>((static_cast<uint32_t>(p.y) & 0xFFFF) << 16 | (static_cast<uint32_t>(p.x) & 0xFFFF));
}

ARGB make_argb(ColourValue colour, std::optional<int32_t> alpha) {
    auto c = static_cast<uint32_t>(colour);
    return pack_argb(alpha.value_or(255), c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

ARGB pack_argb(int32_t alpha, int32_t red, int32_t green, int32_t blue) {
    auto byte = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

ColourValue colour_value_of(ARGB c) { return argb_red(c) | argb_green(c) << 8 | argb_blue(c) << 16; }

uint8_t argb_alpha(ARGB c) { return static_cast<uint8_t>(c >> 24); }
uint8_t argb_red(ARGB c) { return static_cast<uint8_t>(c >> 16); }
uint8_t argb_green(ARGB c) { return static_cast<uint8_t>(c >> 8); }
uint8_t argb_blue(ARGB c) { return static_cast<uint8_t>(c); }

FontSpec make_font_spec(std::optional<FontStyleBits> style, const std::optional<WideText>& family,
                        std::optional<int32_t> size, std::optional<ARGB> colour, std::optional<ARGB> shadow_colour) {
    FontSpec font;
    font.family = family ? family->clone() : default_family_text();
    font.size = size.value_or(default_font_size());
    font.colour = colour.value_or(default_text_colour());
    font.shadow_colour = shadow_colour.value_or(default_shadow_colour());
    font.style = style.value_or(default_font_style());
    return font;
}
