// A GDI+-like drawing object on a Surface. It keeps its state between calls
// (smoothing, interpolation, pixel offset, text hint, clip, world transform)
// as GDI+ does, and follows the GDI+ pixel model: with the default pixel
// offset, integer coordinates are pixel centres, so a 1-px pen on an integer
// line is crisp and an anti-aliased fill of an integer rectangle gets
// half-covered edges. Images are placed on the pixel grid.
//
// Checklist: solid, linear-gradient and texture brushes; pens with width,
// dash and pixel/world units; rectangles, ellipses, arcs, lines, polygons,
// paths; images at a point, stretched or part to rectangle with an alpha
// factor; clip replace/intersect/exclude; translate/rotate/scale.
//
// One thread at a time; the surface must outlive the Graphics.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/brush.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/path.h"
#include "platform/graphics/surface.h"

namespace platform {

// Mode numbers are those of GDI+.
enum class SmoothingMode { Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, AntiAlias = 4 };
enum class InterpolationMode {
    Default = 0, Low = 1, High = 2, Bilinear = 3, Bicubic = 4,
    NearestNeighbor = 5, HighQualityBilinear = 6, HighQualityBicubic = 7,
};
enum class PixelOffsetMode { Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, Half = 4 };
enum class CompositingQuality { Default = 0, HighSpeed = 1, HighQuality = 2, GammaCorrected = 3, AssumeLinear = 4 };
enum class TextRenderingHint {
    SystemDefault = 0, SingleBitPerPixelGridFit = 1, SingleBitPerPixel = 2,
    AntiAliasGridFit = 3, AntiAlias = 4, ClearTypeGridFit = 5,
};
enum class CombineMode { Replace = 0, Intersect = 1, Exclude = 4 };

// A 2 x 3 affine matrix: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Matrix {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

struct GraphicsImpl;

class Graphics {
public:
    explicit Graphics(Surface& target);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Surface& target() { return *target_; }

    void set_smoothing_mode(SmoothingMode mode);
    SmoothingMode smoothing_mode() const { return smoothing_; }
    void set_interpolation_mode(InterpolationMode mode) { interpolation_ = mode; }
    InterpolationMode interpolation_mode() const { return interpolation_; }
    void set_pixel_offset_mode(PixelOffsetMode mode) { pixel_offset_ = mode; }
    PixelOffsetMode pixel_offset_mode() const { return pixel_offset_; }
    void set_compositing_quality(CompositingQuality q) { compositing_ = q; }
    CompositingQuality compositing_quality() const { return compositing_; }
    void set_text_rendering_hint(TextRenderingHint hint) { text_hint_ = hint; }
    TextRenderingHint text_rendering_hint() const { return text_hint_; }

    // Clip, in world coordinates at the time of the call.
    void set_clip(const RectF& r, CombineMode mode = CombineMode::Replace);
    void set_clip(const Path& path, CombineMode mode = CombineMode::Replace);
    void reset_clip();

    void translate(float dx, float dy);
    void rotate(float degrees);  // clockwise
    void scale(float sx, float sy);
    void reset_transform();
    void set_transform(const Matrix& m);
    Matrix transform() const;

    void clear(uint32_t argb);  // every pixel inside the clip, replaced
    void fill_rectangle(const Brush& brush, const RectF& r);
    void fill_ellipse(const Brush& brush, const RectF& r);
    void fill_polygon(const Brush& brush, const std::vector<PointF>& points, FillMode mode = FillMode::Alternate);
    void fill_path(const Brush& brush, const Path& path);
    void fill_pie(const Brush& brush, const RectF& r, float start_deg, float sweep_deg);

    void draw_rectangle(const Pen& pen, const RectF& r);
    void draw_ellipse(const Pen& pen, const RectF& r);
    void draw_arc(const Pen& pen, const RectF& r, float start_deg, float sweep_deg);
    void draw_line(const Pen& pen, PointF a, PointF b);
    void draw_lines(const Pen& pen, const std::vector<PointF>& points);
    void draw_polygon(const Pen& pen, const std::vector<PointF>& points);
    void draw_bezier(const Pen& pen, PointF p1, PointF p2, PointF p3, PointF p4);
    void draw_path(const Pen& pen, const Path& path);

    // The source part src of image scaled into dst, its alpha scaled by
    // alpha (the colour-matrix alpha of GDI+). False for an empty image.
    bool draw_image(const Surface& image, const RectF& dst, const RectF& src, float alpha = 1);
    bool draw_image(const Surface& image, const RectF& dst, float alpha = 1);
    bool draw_image(const Surface& image, float x, float y, float alpha = 1);

    // Backend access for the text engine.
    GraphicsImpl& impl() { return *impl_; }
    // Flushes pending drawing into the surface's pixels.
    void flush();

private:
    bool blend_in_place(const Surface& image, const RectF& dst, const RectF& src);
    bool fill_in_place(uint32_t argb, const RectF& r);

    Surface* target_;
    std::unique_ptr<GraphicsImpl> impl_;
    SmoothingMode smoothing_ = SmoothingMode::None;
    InterpolationMode interpolation_ = InterpolationMode::Bilinear;
    PixelOffsetMode pixel_offset_ = PixelOffsetMode::Default;
    CompositingQuality compositing_ = CompositingQuality::Default;
    TextRenderingHint text_hint_ = TextRenderingHint::SystemDefault;
};

}  // namespace platform
