#include "platform/graphics/path.h"

namespace platform {

void Path::add_line(float x1, float y1, float x2, float y2) {
    segments_.push_back({PathSegment::Kind::Line, {}, 0, 0, {{x1, y1}, {x2, y2}}});
}

void Path::add_lines(const std::vector<PointF>& points) {
    for (size_t i = 1; i < points.size(); ++i) {
        add_line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
}

void Path::add_arc(float x, float y, float w, float h, float start_deg, float sweep_deg) {
    segments_.push_back({PathSegment::Kind::Arc, {x, y, w, h}, start_deg, sweep_deg, {}});
}

void Path::add_bezier(PointF p1, PointF p2, PointF p3, PointF p4) {
    segments_.push_back({PathSegment::Kind::Bezier, {}, 0, 0, {p1, p2, p3, p4}});
}

void Path::add_rectangle(const RectF& r) {
    start_figure();
    add_lines({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}});
    close_figure();
}

void Path::add_ellipse(const RectF& r) {
    start_figure();
    add_arc(r.x, r.y, r.w, r.h, 0, 360);
    close_figure();
}

void Path::add_polygon(const std::vector<PointF>& points) {
    if (points.size() < 2) return;
    start_figure();
    add_lines(points);
    close_figure();
}

void Path::add_pie(float x, float y, float w, float h, float start_deg, float sweep_deg) {
    start_figure();
    const PointF centre{x + w / 2, y + h / 2};
    add_line(centre.x, centre.y, centre.x, centre.y);
    add_arc(x, y, w, h, start_deg, sweep_deg);
    close_figure();
}

void Path::start_figure() {
    if (!segments_.empty() && segments_.back().kind != PathSegment::Kind::Close &&
        segments_.back().kind != PathSegment::Kind::Break) {
        segments_.push_back({PathSegment::Kind::Break, {}, 0, 0, {}});
    }
}

void Path::close_figure() {
    if (!segments_.empty() && segments_.back().kind != PathSegment::Kind::Close) {
        segments_.push_back({PathSegment::Kind::Close, {}, 0, 0, {}});
    }
}

}  // namespace platform
