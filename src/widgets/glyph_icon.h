// GlyphIcon: one vector shape painted over the widget's whole rectangle with
// a pen and a brush — a rectangle, rounded rectangle, ellipse, edge or
// diagonal line, or triangle. It takes no input of its own; the main window
// uses plain translucent rectangles as panels that parent other widgets.
// A shape with neither a visible fill nor a visible pen (a panel that only
// holds others) keeps no back buffer: it would be a clear picture as large as
// the panel. Nor does a filled rectangle without a visible pen (a tinted
// panel): it is blended as a flat picture of its colour. UI thread only.
#pragma once

#include "widgets/widget.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class GlyphShape : int32_t {
    Rectangle = 0,
    RoundedRectangle = 1,
    Ellipse = 2,
    LeftEdge = 3,
    TopEdge = 4,
    Diagonal = 5,
    AntiDiagonal = 6,
    TriangleUp = 7,
    TriangleDown = 8,
    CornerBottomLeft = 9,
    CornerBottomRight = 10,
};

struct GlyphIconOptions {
    int32_t shape = 0;  // a GlyphShape; other values paint nothing
    int32_t corner_radius = 0;
    float pen_width = 1.0f;  // truncated
    ARGB pen_colour = 0;
    ARGB fill_colour = 0;
    bool visible = true;
    bool disabled = false;
};

class GlyphIcon : public Widget {
public:
    ~GlyphIcon() override;

    bool create(Handle parent, const Rect& rect, const GlyphIconOptions& options = {});
    // The setters store without redrawing, except fill_colour, which redraws
    // whenever it is set, with the same colour too.
    int32_t set_shape(std::optional<int32_t> shape = std::nullopt);
    ARGB pen_colour(std::optional<ARGB> colour = std::nullopt);
    int32_t corner_radius(std::optional<int32_t> radius = std::nullopt);
    int32_t pen_width(std::optional<int32_t> width = std::nullopt);
    ARGB fill_colour(std::optional<ARGB> colour = std::nullopt);

protected:
    void paint(platform::Graphics& graphics) override;
    void on_resized() override { fit_back_buffer(); }
    void on_destroy() override;

private:
    void fit_back_buffer();

    int32_t shape_ = 0;
    int32_t corner_radius_ = 0;
    int32_t pen_width_ = 0;
    ARGB pen_colour_ = 0;
    ARGB fill_colour_ = 0;
};

// The flat picture of a w x h glyph: a filled rectangle without a visible pen
// is its fill colour, as drawn, over all but the last column and row; none
// for anything else.
std::optional<FlatPicture> glyph_flat_picture(int32_t shape, ARGB pen_colour, ARGB fill_colour, int32_t w, int32_t h);

// The corners of a triangle shape in a w x h widget, in drawing order;
// empty for the other shapes.
std::vector<platform::PointF> glyph_triangle(int32_t shape, int32_t w, int32_t h);
