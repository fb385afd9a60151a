// A recorded vector path (GDI+ GraphicsPath): figures of lines, arcs and
// Bézier curves. Plain data, replayed by Graphics; any thread.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics/geometry.h"

namespace platform {

enum class FillMode { Alternate = 0, Winding = 1 };

struct PathSegment {
    enum class Kind { Line, Arc, Bezier, Close, Break };
    Kind kind = Kind::Line;
    RectF box;                  // Arc: the ellipse's bounding box
    float start_deg = 0;        // Arc: clockwise from the x axis
    float sweep_deg = 0;
    std::vector<PointF> points; // Line: 2; Bezier: 4
};

class Path {
public:
    explicit Path(FillMode fill_mode = FillMode::Alternate) : fill_mode_(fill_mode) {}

    FillMode fill_mode() const { return fill_mode_; }
    void set_fill_mode(FillMode mode) { fill_mode_ = mode; }
    const std::vector<PathSegment>& segments() const { return segments_; }
    bool empty() const { return segments_.empty(); }

    // Each add joins the current figure with a line, as GDI+ does.
    void add_line(float x1, float y1, float x2, float y2);
    void add_lines(const std::vector<PointF>& points);
    void add_arc(float x, float y, float w, float h, float start_deg, float sweep_deg);
    void add_bezier(PointF p1, PointF p2, PointF p3, PointF p4);
    // Closed figures of their own.
    void add_rectangle(const RectF& r);
    void add_ellipse(const RectF& r);
    void add_polygon(const std::vector<PointF>& points);
    void add_pie(float x, float y, float w, float h, float start_deg, float sweep_deg);

    void start_figure();  // the next segment begins a new figure
    void close_figure();  // closes the current figure with a line to its start
    void reset() { segments_.clear(); }

private:
    FillMode fill_mode_;
    std::vector<PathSegment> segments_;
};

}  // namespace platform
