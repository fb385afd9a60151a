// ShapeWidget: a plain shape in one colour, for the bars, separator lines
// and panels of windows: a filled or rounded rectangle, a capsule, a solid
// or dashed horizontal line, or a polygon outline. It has no text and never
// takes the focus; in a clear colour it keeps no picture. UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/value_records.h"
#include "widgets/widget.h"

enum class ShapeStyle : int32_t {
    RoundRect = 0,   // the whole widget, corner radius radius_or_width (square below 1)
    FilledRect = 1,  // the whole widget
    Capsule = 2,     // radius height / 2
    Line = 3,        // from (0, 1) to (width, 1), pen radius_or_width
    DashedLine = 4,  // from (0, 5) to (width, 5), pen radius_or_width, dash_style
    Polygon = 5,     // the outline through points, pen radius_or_width
};

class ShapeWidget : public Widget {
public:
    // Attaches the shape when it is not attached yet, then stores the look
    // and repaints in place (the window shows it with its next present).
    // True when it attached; a second create changes the look only.
    bool create(Handle parent, const Rect& rect, ARGB colour, ShapeStyle style,
                std::optional<int32_t> radius_or_width = std::nullopt, int32_t dash_style = 0,
                const std::vector<Point>& points = {}, bool visible = true);

    ARGB colour() const { return colour_; }
    ShapeStyle style() const { return style_; }
    int32_t radius_or_width() const { return radius_or_width_; }
    int32_t dash_style() const { return dash_style_; }  // 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    const std::vector<Point>& points() const { return points_; }

protected:
    void paint(platform::Graphics& graphics) override;
    void on_resized() override { fit_back_buffer(); }
    void on_destroy() override;

private:
    void fit_back_buffer();

    ARGB colour_ = 0;
    ShapeStyle style_ = ShapeStyle::RoundRect;
    int32_t radius_or_width_ = 1;
    int32_t dash_style_ = 0;
    std::vector<Point> points_;
};
