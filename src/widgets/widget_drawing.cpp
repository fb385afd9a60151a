#include "widgets/widget_drawing.h"

#include <algorithm>

namespace {

platform::RectF to_platform(float x, float y, float w, float h) { return {x, y, w, h}; }

platform::RectF to_platform(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

platform::Path round_rect_path(int32_t x, int32_t y, int32_t w, int32_t h, int32_t radius) {
    return add_round_rect_path(x, y, w, h, radius);
}

bool fill_path(Graphics* graphics, const platform::Path& path, ARGB colour) {
    if (!graphics) return false;
    graphics->fill_path(platform::SolidBrush{colour}, path);
    return true;
}

bool draw_path(Graphics* graphics, const platform::Path& path, ARGB colour, float pen_width) {
    if (!graphics) return false;
    graphics->draw_path(platform::solid_pen(colour, pen_width, platform::PenUnit::Pixel), path);
    return true;
}

bool fill_round_rect(Graphics* graphics, ARGB colour, int32_t x, int32_t y, int32_t w, int32_t h, int32_t radius) {
    if (radius < 1) return fill_rect(graphics, colour, x, y, w, h);
    return fill_path(graphics, round_rect_path(x, y, w, h, radius), colour);
}

bool draw_round_rect_outline(Graphics* graphics, ARGB colour, int32_t x, int32_t y, int32_t w, int32_t h,
                             int32_t radius, std::optional<int32_t> pen_width) {
    const int32_t width = pen_width.value_or(0) == 0 ? 1 : *pen_width;
    if (radius < 1) return draw_rect_outline(graphics, colour, x, y, w, h, width);
    return draw_path(graphics, round_rect_path(x, y, w, h, radius), colour, static_cast<float>(width));
}

bool fill_gradient_round_rect(Graphics* graphics, const Rect& gradient, ARGB colour1, ARGB colour2,
                              platform::LinearGradientMode mode, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t radius, const std::vector<float>& blend_factors, bool gamma_correction) {
    if (!graphics || gradient.w <= 0 || gradient.h <= 0) return false;
    platform::LinearGradientBrush brush;
    brush.rect = to_platform(gradient.x, gradient.y, gradient.w, gradient.h);
    brush.from_argb = colour1;
    brush.to_argb = colour2;
    brush.mode = mode;
    brush.wrap = platform::WrapMode::Tile;
    if (blend_factors.size() == 3) {
        brush.blend_factors = blend_factors;
        brush.blend_positions = {0.0f, 0.5f, 1.0f};
    }
    brush.gamma_corrected = gamma_correction;
    if (radius > 0) {
        graphics->fill_path(brush, round_rect_path(x, y, w, h, radius));
    } else {
        graphics->fill_rectangle(brush, to_platform(x, y, w, h));
    }
    return true;
}

void draw_line(Graphics* graphics, ARGB colour, float x1, float y1, float x2, float y2, float pen_width,
               int32_t dash_style) {
    if (!graphics) return;
    platform::Pen pen = platform::solid_pen(colour, pen_width, platform::PenUnit::World);
    if (dash_style >= 1 && dash_style <= 4) pen.dash = static_cast<platform::DashStyle>(dash_style);
    graphics->draw_line(pen, {x1, y1}, {x2, y2});
}

void draw_polygon(Graphics* graphics, ARGB colour, const std::vector<Point>& points, int32_t pen_width) {
    if (!graphics || points.empty()) return;
    std::vector<platform::PointF> corners;
    corners.reserve(points.size());
    for (const Point& p : points) corners.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    const float width = pen_width == 0 ? 1.0f : static_cast<float>(pen_width);
    graphics->draw_polygon(platform::solid_pen(colour, width, platform::PenUnit::Pixel), corners);
}

void draw_text_coloured(Graphics* graphics, const TextStyle& style, const WideText& text,
                        const std::optional<RectF>& rect, ARGB colour) {
    TextStyle coloured = style;
    coloured.brush = colour;
    draw_text(graphics, coloured, text, rect.value_or(RectF{}), rect.has_value());
}

bool draw_image_part(Graphics* graphics, const Image* image, float dst_x, float dst_y, std::optional<float> dst_w,
                     std::optional<float> dst_h, float src_x, float src_y, std::optional<float> src_w,
                     std::optional<float> src_h, float opacity) {
    if (!graphics || !image || image->empty()) return false;
    const float own_w = static_cast<float>(image->width()), own_h = static_cast<float>(image->height());
    platform::RectF dst = to_platform(dst_x, dst_y, dst_w.value_or(own_w), dst_h.value_or(own_h));
    platform::RectF src = to_platform(src_x, src_y, src_w.value_or(own_w), src_h.value_or(own_h));
    if (src.w <= 0 || src.h <= 0) return false;
    // Only the part of the source inside the picture is drawn, at its place
    // in the destination; the rest stays as it was.
    const float scale_x = dst.w / src.w, scale_y = dst.h / src.h;
    const float left = std::max(src.x, 0.0f), top = std::max(src.y, 0.0f);
    const float right = std::min(src.x + src.w, own_w), bottom = std::min(src.y + src.h, own_h);
    if (right <= left || bottom <= top) return false;
    dst = {dst.x + (left - src.x) * scale_x, dst.y + (top - src.y) * scale_y, (right - left) * scale_x,
           (bottom - top) * scale_y};
    src = {left, top, right - left, bottom - top};
    return graphics->draw_image(*image, dst, src, opacity);
}

int32_t image_width(const Image* image) { return image ? image->width() : 0; }
int32_t image_height(const Image* image) { return image ? image->height() : 0; }

RectF make_rect_f(float x, float y, float w, float h) { return RectF{x, y, w, h}; }

bool point_in_rect_f(const RectF& rect, Point point) {
    constexpr double tolerance = 1e-7;
    const double x = point.x, y = point.y;
    return x - rect.x > tolerance && x - (static_cast<double>(rect.x) + rect.w) < -tolerance &&
           y - rect.y > tolerance && y - (static_cast<double>(rect.y) + rect.h) < -tolerance;
}
