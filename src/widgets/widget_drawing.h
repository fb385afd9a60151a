// The drawing functions every widget's paint uses on top of the framework's
// primitives: rounded-rectangle paths, fills and outlines, gradient fills,
// lines with dash styles, polygons, coloured text, parts of pictures, and the
// float-rectangle helpers. They keep no state: every pen,
// brush and path lives only within one call. Flags are true when the drawing
// was handed to the graphics; a null graphics or picture gives false.
// The thread that owns the graphics (the UI thread for widgets).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/draw.h"
#include "framework/image.h"
#include "framework/text_style.h"
#include "framework/value_records.h"
#include "framework/wide_text.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/path.h"

// Four 90-degree arcs in 2r x 2r boxes, closed, alternate fill. The radius is
// not limited: with 2r beyond w or h the arcs overlap.
platform::Path round_rect_path(int32_t x, int32_t y, int32_t w, int32_t h, int32_t radius);
bool fill_path(Graphics* graphics, const platform::Path& path, ARGB colour);
// The pen width is in pixels.
bool draw_path(Graphics* graphics, const platform::Path& path, ARGB colour, float pen_width = 1.0f);

// A radius below 1 fills the plain rectangle.
bool fill_round_rect(Graphics* graphics, ARGB colour, int32_t x, int32_t y, int32_t w, int32_t h, int32_t radius);
// A radius below 1 outlines the plain rectangle; a pen width of 0 or none is 1.
bool draw_round_rect_outline(Graphics* graphics, ARGB colour, int32_t x, int32_t y, int32_t w, int32_t h,
                             int32_t radius, std::optional<int32_t> pen_width = std::nullopt);

// A tiled linear gradient over `gradient` from colour 1 to colour 2, filling
// (x, y, w, h), rounded when the radius is above 0. Blend factors count only
// when there are exactly three (at 0, 0.5 and 1). A gradient rectangle of no
// width or height draws nothing.
bool fill_gradient_round_rect(Graphics* graphics, const Rect& gradient, ARGB colour1, ARGB colour2,
                              platform::LinearGradientMode mode, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t radius = 0, const std::vector<float>& blend_factors = {},
                              bool gamma_correction = false);

// Dash style 0 is solid; 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot. The pen
// width is in world units.
void draw_line(Graphics* graphics, ARGB colour, float x1, float y1, float x2, float y2, float pen_width = 1.0f,
               int32_t dash_style = 0);
// The closed outline through the points; a pen width of 0 is 1 pixel.
void draw_polygon(Graphics* graphics, ARGB colour, const std::vector<Point>& points, int32_t pen_width);

// draw_text with the style's text colour replaced, for this call only, by
// `colour`. Without a rectangle draw_text places the text itself.
void draw_text_coloured(Graphics* graphics, const TextStyle& style, const WideText& text,
                        const std::optional<RectF>& rect, ARGB colour);

// The source part of the picture to the destination, in pixels; an omitted
// width or height is the picture's own. `opacity` scales the alpha.
bool draw_image_part(Graphics* graphics, const Image* image, float dst_x, float dst_y,
                     std::optional<float> dst_w = std::nullopt, std::optional<float> dst_h = std::nullopt,
                     float src_x = 0, float src_y = 0, std::optional<float> src_w = std::nullopt,
                     std::optional<float> src_h = std::nullopt, float opacity = 1.0f);
int32_t image_width(const Image* image);   // 0 for no picture
int32_t image_height(const Image* image);  // 0 for no picture

inline float as_float(int32_t value) { return static_cast<float>(value); }
RectF make_rect_f(float x, float y, float w, float h);
// Strictly inside, edges excluded (by more than 1e-7 each way).
bool point_in_rect_f(const RectF& rect, Point point);
