// Backend-private: the Pango objects of the calling thread, reloaded when
// private fonts were added.
#pragma once

#include <pango/pangocairo.h>

#include "platform/graphics/font.h"

namespace platform {

struct FontImpl {
    PangoFontDescription* description = nullptr;
};

// This thread's context for measuring (identity matrix, unhinted metrics).
PangoContext* measuring_context();
// This thread's context for drawing; the caller updates it from its cairo_t.
PangoContext* drawing_context();

}  // namespace platform
