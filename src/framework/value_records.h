// The small value records every window, widget and drawing call passes
// around, with their builders and conversions. Plain values: copying one
// copies everything, FontSpec's family text included. Safe on any thread.
#pragma once

#include "framework/wide_text.h"

#include <cstdint>
#include <optional>

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t w = 0;
    int32_t h = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct RectF {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    friend bool operator==(const RectF&, const RectF&) = default;
};

// A rectangle by its edges, as window-system calls report them.
struct EdgeRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// 0x00BBGGRR, as stored in settings; the top byte is ignored.
using ColourValue = int32_t;
// alpha << 24 | red << 16 | green << 8 | blue.
using ARGB = uint32_t;
inline constexpr ARGB opaque_white = 0xFFFFFFFF;
inline constexpr ColourValue white_colour_value = 0xFFFFFF;
// Interpreted by make_text_style.
using FontStyleBits = int32_t;

struct FontSpec {
    FontStyleBits style = 0;
    WideText family;
    int32_t size = 0;  // pixels
    ARGB colour = 0;
    ARGB shadow_colour = 0;
};

Rect make_rect(int32_t x, int32_t y, int32_t w, int32_t h);
// Inverted edges give a negative width or height, kept as they are.
Rect rect_from_edges(const EdgeRect& edges);
RectF rect_to_rectf(const Rect& rect);
Point make_point(int32_t x, int32_t y);
Size make_size(int32_t w, int32_t h);

// Subtracts the offset from the point in place and returns the changed point.
Point subtract_point(Point& point, const Point& offset);
Point subtract_point(Point& point, const Rect& offset);

// (y AND 0xFFFF) << 16 | (x AND 0xFFFF): how mouse events carry positions.
int32_t pack_point(const Point& point);
// Float positions closer than this count as equal.
inline constexpr float position_tolerance = 1e-7f;

// A float position or size in whole pixels, the fraction dropped toward zero.
inline int32_t trunc_int(float v) { return static_cast<int32_t>(v); }

// Swaps red and blue of a ColourValue and adds the alpha (255 when omitted;
// only its low eight bits count).
ARGB make_argb(ColourValue colour, std::optional<int32_t> alpha = std::nullopt);
ARGB pack_argb(int32_t alpha, int32_t red, int32_t green, int32_t blue);
uint8_t argb_alpha(ARGB colour);
// The inverse of make_argb: red and blue swapped back, the alpha dropped.
ColourValue colour_value_of(ARGB colour);
uint8_t argb_red(ARGB colour);
uint8_t argb_green(ARGB colour);
uint8_t argb_blue(ARGB colour);

// Omitted fields take the toolkit defaults.
FontSpec make_font_spec(std::optional<FontStyleBits> style = std::nullopt,
                        const std::optional<WideText>& family = std::nullopt,
                        std::optional<int32_t> size = std::nullopt,
                        std::optional<ARGB> colour = std::nullopt,
                        std::optional<ARGB> shadow_colour = std::nullopt);
