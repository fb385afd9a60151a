#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace skin {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

std::vector<uint32_t> Canvas::straight_pixels() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t straight = 0;
            if (a == 255) {
                straight = p;
            } else if (a != 0) {
                auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * 255 + a / 2) / a; };
                straight = a << 24 | std::min(channel(16), 255u) << 16 | std::min(channel(8), 255u) << 8 |
                           std::min(channel(0), 255u);
            }
            out[static_cast<size_t>(y) * width_ + x] = straight;
        }
    }
    return out;
}

std::string Canvas::png() const {
    std::string out;
    cairo_surface_flush(surface_);
    cairo_surface_write_to_png_stream(
        surface_,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    return out;
}

void set_colour(cairo_t* cr, const Rgba& colour) { cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a); }

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double r = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void fill(cairo_t* cr, const Rgba& colour) {
    set_colour(cr, colour);
    cairo_fill(cr);
}

void stroke(cairo_t* cr, const Rgba& colour, double width) {
    set_colour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

namespace {
void fill_with(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}
void add_stop(cairo_pattern_t* pattern, double offset, const Rgba& c) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}
}  // namespace

void fill_vertical(cairo_t* cr, double y0, const Rgba& top, double y1, const Rgba& bottom) {
    fill_linear(cr, 0, y0, top, 0, y1, bottom);
}

void fill_linear(cairo_t* cr, double x0, double y0, const Rgba& from, double x1, double y1, const Rgba& to) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    add_stop(pattern, 0, from);
    add_stop(pattern, 1, to);
    fill_with(cr, pattern);
}

void fill_radial(cairo_t* cr, double cx, double cy, double radius, const Rgba& inner, const Rgba& outer) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    add_stop(pattern, 0, inner);
    add_stop(pattern, 1, outer);
    fill_with(cr, pattern);
}

void soft_circle_shadow(cairo_t* cr, double cx, double cy, double radius, double spread, double alpha) {
    circle(cr, cx, cy, radius + spread);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, radius * 0.8, cx, cy, radius + spread);
    add_stop(pattern, 0, rgb(0, alpha));
    add_stop(pattern, 1, rgb(0, 0));
    fill_with(cr, pattern);
}

}  // namespace skin
