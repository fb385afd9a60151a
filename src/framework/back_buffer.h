// The off-screen surface every window and widget draws into, with the
// drawing object over it. A freed buffer keeps its size and draws nothing.
// The thread that owns the window or widget (the UI thread).
#pragma once

#include "platform/graphics/graphics.h"
#include "platform/graphics/surface.h"

#include <cstdint>
#include <memory>

struct BackBuffer {
    // The drawing object is declared last so it goes before its surface.
    std::unique_ptr<platform::Surface> surface;
    std::unique_ptr<platform::Graphics> graphics;
    int32_t width = 0;
    int32_t height = 0;
    // Freed while nothing shows it, to be painted again once something does.
    bool set_aside = false;

    bool empty() const { return !surface; }
};

// Transparent pixels of w x h; a buffer without a surface for a size of 0 or below.
BackBuffer make_back_buffer(int32_t width, int32_t height);
// The same in place: a buffer of that size already keeps its memory and is
// cleared, with a fresh drawing object and no blit clip.
void remake_back_buffer(BackBuffer& buffer, int32_t width, int32_t height);
// Frees the surface and the drawing object, and it is no longer set aside;
// harmless twice.
void free_back_buffer(BackBuffer& buffer);
