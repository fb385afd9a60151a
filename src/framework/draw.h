// The drawing primitives the window chrome and the widgets repeat: integer
// rectangles filled and outlined, a window icon, a picture or a part of it
// with a transparency, the rounded-rectangle path, a skin picture stretched
// in nine parts, and the colour fade along a picture's right and bottom
// edges. Each leaves the graphics' settings as the caller set them. Flags
// are true when the drawing was done; a null graphics or picture gives false.
// The thread that owns the graphics.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "framework/image.h"
#include "framework/value_records.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/path.h"

using Graphics = platform::Graphics;

bool fill_rect(Graphics* graphics, ARGB colour, std::optional<int32_t> x, std::optional<int32_t> y, int32_t w,
               int32_t h);
// A pen width of 0 or none draws one pixel wide.
bool draw_rect_outline(Graphics* graphics, ARGB colour, std::optional<int32_t> x, std::optional<int32_t> y,
                       int32_t w, int32_t h, std::optional<int32_t> pen_width = std::nullopt);
// The icon at (x, y), 16 x 16 unless a size is given.
bool draw_icon(Graphics* graphics, const Image* icon, std::optional<int32_t> x = std::nullopt,
               std::optional<int32_t> y = std::nullopt, std::optional<int32_t> w = std::nullopt,
               std::optional<int32_t> h = std::nullopt);

// Omitted sizes are the image's, given ones truncated; transparency n > 0
// scales the alpha by (100 - n) / 100.
struct ImageAlphaArgs {
    std::optional<float> dst_x = std::nullopt, dst_y = std::nullopt;
    std::optional<float> dst_w = std::nullopt, dst_h = std::nullopt;
    std::optional<float> src_x = std::nullopt, src_y = std::nullopt;
    std::optional<float> src_w = std::nullopt, src_h = std::nullopt;
    std::optional<int32_t> transparency = std::nullopt;
};
bool draw_image_alpha(const Image* image, Graphics* graphics, const ImageAlphaArgs& args = {});
// The alpha factor of a transparency percent: 1 for none or n <= 0.
float transparency_alpha(std::optional<int32_t> n);

// Four 90-degree arcs in 2r x 2r boxes at the corners, closed, alternate fill.
platform::Path add_round_rect_path(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r);

struct NineGridPart {
    Rect dst;
    Rect src;
};
// The nine parts in the order top-left, top, top-right, left, centre, right,
// bottom-left, bottom, bottom-right; margins {left, top, right, bottom}.
std::array<NineGridPart, 9> nine_grid_parts(int32_t x, int32_t y, int32_t w, int32_t h, const Rect& margins,
                                            int32_t image_w, int32_t image_h);
// The parts stretched (never tiled); parts of no width or height are left out.
// Opacity n > 0 draws at alpha n / 100.
void draw_nine_grid(Graphics* graphics, const Image* image, std::optional<int32_t> x, std::optional<int32_t> y,
                    int32_t w, int32_t h, const Rect& margins, std::optional<int32_t> opacity = std::nullopt);

// Fades colour in over the last 50 pixels towards the right and the bottom
// edge of an image-sized area; only the image's size is used.
void fill_gradient(const Image* image, Graphics* graphics, ARGB colour);
