// Backend-private state of a Graphics: the Cairo context on its surface and
// the world transform kept apart from the pixel offset.
#pragma once

#include <cairo.h>

#include <optional>

#include "platform/graphics/cairo_wrap.h"
#include "platform/graphics/graphics.h"

namespace platform {

struct GraphicsImpl {
    CairoSurfacePtr surface;
    cairo_matrix_t world;
    // The clip as one pixel rectangle, once asked (see pixel_clip in graphics.cpp).
    bool pixel_clip_known = false;
    std::optional<PixelRect> pixel_clip;
    // A whole-pixel clip not yet handed to Cairo: most partial paints only
    // fill and lay pictures straight into the pixels, and never need Cairo's.
    bool clip_deferred = false;
    // The latest gradient brush's pattern: a bar painted frame after frame
    // fills with the same brush, and building the pattern was a third of it.
    std::optional<LinearGradientBrush> gradient;
    CairoPatternPtr gradient_pattern;

    explicit GraphicsImpl(CairoSurfacePtr target);
    // The Cairo context to draw with, holding the clip set last.
    cairo_t* context() {
        if (clip_deferred) give_cairo_the_clip();
        return cr_.get();
    }
    // The context for state that no clip affects (antialiasing, line caps).
    cairo_t* context_unclipped() { return cr_.get(); }
    // Loads the world transform alone (images, text, clips).
    void use_world() { cairo_set_matrix(cr_.get(), &world); }

private:
    void give_cairo_the_clip();
    CairoPtr cr_;
};

// The brush as source, in the current user space.
void set_source_brush(cairo_t* cr, const Brush& brush);
// Straight ARGB as a Cairo source colour.
void set_source_argb(cairo_t* cr, uint32_t argb);
// The text hint as Cairo font options (the caller destroys them).
cairo_font_options_t* font_options_for(TextRenderingHint hint);

}  // namespace platform
