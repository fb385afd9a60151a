// Backend-private: a Surface seen as a Cairo image surface, in place.
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/graphics/surface.h"

namespace platform {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;

struct CairoPatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;

// Cairo may read a source through a non-const pointer but never writes it.
inline CairoSurfacePtr wrap_surface(const Surface& surface) {
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(surface.data()));
    return CairoSurfacePtr(cairo_image_surface_create_for_data(
        data, CAIRO_FORMAT_ARGB32, surface.width(), surface.height(), surface.stride_bytes()));
}

}  // namespace platform
