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
    // The antialiasing set on the context, kept here: a partial paint sets
    // it again each time, and asking Cairo is code fetched cold each frame.
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_NONE;
    // Whether Cairo drew since the surface was last flushed, and the box
    // about the pixels written past it that it has not been told of (see
    // before_writing_pixels): next to the clip, read with it every paint.
    bool cairo_drew = false;
    std::optional<PixelRect> written;
    // The latest gradient brush's pattern: a bar painted frame after frame
    // fills with the same brush, and building the pattern was a third of it.
    std::optional<LinearGradientBrush> gradient;
    CairoPatternPtr gradient_pattern;

    explicit GraphicsImpl(CairoSurfacePtr target);
    // The Cairo context to draw with, holding the clip set last, and told of
    // the pixels written past it.
    cairo_t* context() {
        if (written) tell_cairo_of_writes();
        if (clip_deferred) give_cairo_the_clip();
        cairo_drew = true;
        return cr_.get();
    }
    // The context for state that no clip affects (antialiasing, line caps).
    cairo_t* context_unclipped() { return cr_.get(); }
    // Around pixels written straight into the surface. Cairo is flushed
    // before only when it drew since, and told of them only before it next
    // draws or is flushed: the partial paints of a playing window write only
    // pixels, frame after frame, and need neither.
    void before_writing_pixels() {
        if (!cairo_drew) return;
        cairo_surface_flush(surface.get());
        cairo_drew = false;
    }
    void wrote_pixels(const PixelRect& area);
    // Cairo's drawing in the pixels, and Cairo told of every pixel written past it.
    void flush();
    // Loads the world transform alone (images, text, clips).
    void use_world() { cairo_set_matrix(cr_.get(), &world); }

private:
    void give_cairo_the_clip();
    void tell_cairo_of_writes();
    CairoPtr cr_;
};

// The brush as source, in the current user space.
void set_source_brush(cairo_t* cr, const Brush& brush);
// Straight ARGB as a Cairo source colour.
void set_source_argb(cairo_t* cr, uint32_t argb);
// The text hint as Cairo font options (the caller destroys them).
cairo_font_options_t* font_options_for(TextRenderingHint hint);

}  // namespace platform
