#include "widgets/shape_widget.h"

#include "framework/draw.h"
#include "widgets/widget_drawing.h"

bool ShapeWidget::create(Handle parent, const Rect& rect, ARGB colour, ShapeStyle style,
                         std::optional<int32_t> radius_or_width, int32_t dash_style, const std::vector<Point>& points,
                         bool visible) {
    const bool attached = attach(parent, rect, {}, false, visible, false);
    points_ = points;
    colour_ = colour;
    style_ = style;
    dash_style_ = dash_style;
    radius_or_width_ = radius_or_width.value_or(1);
    fit_back_buffer();
    repaint();
    return attached;
}

// A clear colour draws nothing at all: a bar that only holds buttons keeps no
// picture as large as itself.
void ShapeWidget::fit_back_buffer() {
    BackBuffer& buffer = widget.back_buffer;
    if ((colour_ >> 24) == 0) {
        free_back_buffer(buffer);
        widget.source = nullptr;
        return;
    }
    if (buffer.empty() && !buffer.set_aside) {
        buffer = make_back_buffer(width(), height());
        widget.source = buffer.surface.get();
    }
}

void ShapeWidget::paint(platform::Graphics& graphics) {
    graphics.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const int32_t w = width(), h = height();
    const float pen = static_cast<float>(radius_or_width_);
    switch (style_) {
    case ShapeStyle::RoundRect:
        fill_round_rect(&graphics, colour_, 0, 0, w, h, radius_or_width_);
        break;
    case ShapeStyle::FilledRect:
        fill_rect(&graphics, colour_, 0, 0, w, h);
        break;
    case ShapeStyle::Capsule:
        fill_round_rect(&graphics, colour_, 0, 0, w, h, h / 2);
        break;
    case ShapeStyle::Line:
        draw_line(&graphics, colour_, 0, 1, static_cast<float>(w), 1, pen);
        break;
    case ShapeStyle::DashedLine:
        draw_line(&graphics, colour_, 0, 5, static_cast<float>(w), 5, pen, dash_style_);
        break;
    case ShapeStyle::Polygon:
        draw_polygon(&graphics, colour_, points_, radius_or_width_);
        break;
    }
}

void ShapeWidget::on_destroy() {
    colour_ = 0;
    style_ = ShapeStyle::RoundRect;
    dash_style_ = 0;
}
