#include "widgets/glyph_icon.h"

#include "widgets/widget_drawing.h"

#include <algorithm>

std::vector<platform::PointF> glyph_triangle(int32_t shape, int32_t w, int32_t h) {
    const auto W = static_cast<float>(w - 1), H = static_cast<float>(h - 1);
    switch (static_cast<GlyphShape>(shape)) {
        case GlyphShape::TriangleUp: return {{W / 2, 0}, {0, H}, {W, H}};
        case GlyphShape::TriangleDown: return {{0, 0}, {W, 0}, {W / 2, H}};
        case GlyphShape::CornerBottomLeft: return {{0, 0}, {0, H}, {W, H}};
        case GlyphShape::CornerBottomRight: return {{W, 0}, {0, H}, {W, H}};
        default: return {};
    }
}

namespace {

bool shows(ARGB colour) { return (colour >> 24) != 0; }

// The colour as the drawing backend fills a rectangle with it on a clear picture.
uint32_t filled_pixel(ARGB colour) {
    platform::Surface pixel(1, 1);
    platform::Graphics graphics(pixel);
    graphics.fill_rectangle(platform::SolidBrush{colour}, {0, 0, 1, 1});
    graphics.flush();
    return pixel.pixel(0, 0);
}

}  // namespace

std::optional<FlatPicture> glyph_flat_picture(int32_t shape, ARGB pen_colour, ARGB fill_colour, int32_t w, int32_t h) {
    if (static_cast<GlyphShape>(shape) != GlyphShape::Rectangle || shows(pen_colour) || !shows(fill_colour))
        return std::nullopt;
    // paint() fills from 0 to the width - 1 and the height - 1.
    return FlatPicture{filled_pixel(fill_colour), {0, 0, std::max(w - 1, 0), std::max(h - 1, 0)}};
}

GlyphIcon::~GlyphIcon() { release(); }

bool GlyphIcon::create(Handle parent, const Rect& rect, const GlyphIconOptions& o) {
    if (!attach(parent, rect, WideText{}, false, o.visible, o.disabled)) return false;
    shape_ = o.shape;
    corner_radius_ = o.corner_radius;
    pen_width_ = static_cast<int32_t>(o.pen_width);
    pen_colour_ = o.pen_colour;
    fill_colour_ = o.fill_colour;
    fit_back_buffer();
    repaint();
    return true;
}

void GlyphIcon::fit_back_buffer() {
    widget.flat = glyph_flat_picture(shape_, pen_colour_, fill_colour_, width(), height());
    const bool draws = !widget.flat && (shows(pen_colour_) || shows(fill_colour_));
    if (draws != !widget.back_buffer.empty()) {
        if (draws)
            widget.back_buffer = make_back_buffer(width(), height());
        else
            free_back_buffer(widget.back_buffer);
    }
    widget.source = widget.back_buffer.surface.get();
}

int32_t GlyphIcon::set_shape(std::optional<int32_t> shape) {
    if (shape) {
        shape_ = *shape;
        fit_back_buffer();
    }
    return shape_;
}

ARGB GlyphIcon::pen_colour(std::optional<ARGB> colour) {
    if (colour) {
        pen_colour_ = *colour;
        fit_back_buffer();
    }
    return pen_colour_;
}

int32_t GlyphIcon::corner_radius(std::optional<int32_t> radius) {
    if (radius) corner_radius_ = *radius;
    return corner_radius_;
}

int32_t GlyphIcon::pen_width(std::optional<int32_t> width) {
    if (width) pen_width_ = *width;
    return pen_width_;
}

ARGB GlyphIcon::fill_colour(std::optional<ARGB> colour) {
    // The same colour redraws too: it shows what the other setters stored.
    if (colour) {
        fill_colour_ = *colour;
        fit_back_buffer();
        invalidate();
    }
    return fill_colour_;
}

void GlyphIcon::paint(platform::Graphics& g) {
    const platform::Brush brush = platform::SolidBrush{fill_colour_};
    const platform::Pen pen = platform::solid_pen(pen_colour_, static_cast<float>(pen_width_), platform::PenUnit::Pixel);
    const auto W = static_cast<float>(width() - 1), H = static_cast<float>(height() - 1);
    const platform::RectF whole{0, 0, W, H};
    switch (static_cast<GlyphShape>(shape_)) {
        case GlyphShape::Rectangle:
            g.fill_rectangle(brush, whole);
            g.draw_rectangle(pen, whole);
            break;
        case GlyphShape::RoundedRectangle: {
            g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
            const platform::Path path = round_rect_path(0, 0, width() - 1, height() - 1, corner_radius_);
            g.fill_path(brush, path);
            g.draw_path(pen, path);
            break;
        }
        case GlyphShape::Ellipse:
            g.fill_ellipse(brush, whole);
            g.draw_ellipse(pen, whole);
            break;
        case GlyphShape::LeftEdge: g.draw_line(pen, {0, 0}, {0, H}); break;
        case GlyphShape::TopEdge: g.draw_line(pen, {0, 0}, {W, 0}); break;
        case GlyphShape::Diagonal: g.draw_line(pen, {0, 0}, {W, H}); break;
        case GlyphShape::AntiDiagonal: g.draw_line(pen, {W, 0}, {0, H}); break;
        case GlyphShape::TriangleUp:
        case GlyphShape::TriangleDown:
        case GlyphShape::CornerBottomLeft:
        case GlyphShape::CornerBottomRight: {
            const auto corners = glyph_triangle(shape_, width(), height());
            g.draw_polygon(pen, corners);
            g.fill_polygon(brush, corners, platform::FillMode::Alternate);
            break;
        }
    }
}

void GlyphIcon::on_destroy() {
    shape_ = corner_radius_ = pen_width_ = 0;
    pen_colour_ = fill_colour_ = 0;
}
