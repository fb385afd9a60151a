// A Cairo image surface with its context, and the few path helpers every
// picture of the skin shares. One thread per canvas.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "skin_style.h"

namespace skin {

class Canvas {
public:
    Canvas(int width, int height);  // transparent
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Straight (not premultiplied) ARGB, rows top-down.
    std::vector<uint32_t> straight_pixels() const;
    // 32-bit PNG bytes.
    std::string png() const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

inline constexpr double deg = M_PI / 180;  // one degree, in radians

void set_colour(cairo_t* cr, const Rgba& colour);
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double radius);
void circle(cairo_t* cr, double cx, double cy, double radius);
void fill(cairo_t* cr, const Rgba& colour);
// Round caps and joins, as every stroke of the skin.
void stroke(cairo_t* cr, const Rgba& colour, double width);
// A vertical linear gradient over the current path, filled.
void fill_vertical(cairo_t* cr, double y0, const Rgba& top, double y1, const Rgba& bottom);
void fill_linear(cairo_t* cr, double x0, double y0, const Rgba& from, double x1, double y1, const Rgba& to);
void fill_radial(cairo_t* cr, double cx, double cy, double radius, const Rgba& inner, const Rgba& outer);
// A soft drop shadow under a circle: layered translucent rings.
void soft_circle_shadow(cairo_t* cr, double cx, double cy, double radius, double spread, double alpha);

}  // namespace skin
