// Pixel transfers between surfaces, the device-context level of drawing:
// copies, stretches, alpha blends and colour-keyed copies. They write only
// inside the destination's blit clip and the overlap of both surfaces.
// Any thread, one surface pair at a time.
#pragma once

#include <cstdint>

#include "platform/graphics/geometry.h"
#include "platform/graphics/surface.h"

namespace platform {

// All four channels copied unchanged (BitBlt SRCCOPY).
bool copy_pixels(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy);

// Copy scaled from s to d (StretchBlt SRCCOPY, nearest pixel).
bool stretch_pixels(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s);

enum class BlendAlpha {
    PerPixel,      // OVER with the source's own alpha, scaled by the constant alpha
    ConstantOnly,  // dst = src * a + dst * (1 - a), the source alpha ignored
};

// AlphaBlend; stretches when d and s differ in size.
bool alpha_blend(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s,
                 uint8_t constant_alpha, BlendAlpha mode);

// Copy scaled from s to d, leaving out source pixels whose RGB equals key_rgb
// (0x00RRGGBB).
bool transparent_blit(Surface& dst, const PixelRect& d, const Surface& src, const PixelRect& s,
                      uint32_t key_rgb);

// src turned clockwise by `degrees` about its centre, into dst of the same
// size (every pixel of dst written): bilinear, transparent beyond src's edge.
// What cairo draws for the turned picture, to within a step or two of each
// channel, in a fraction of its time. False when the sizes differ.
bool turn_pixels(Surface& dst, const Surface& src, double degrees);

// OVER of one premultiplied colour onto n pixels of a row, rounded as
// alpha_blend rounds (an opaque colour is simply stored): the row-level
// step of the drawing layer's in-place fills, with no clip of its own.
void over_solid_row(uint32_t* row, uint32_t premultiplied, int n);

// Sets n pixels of a row to one colour, eight at a time where the processor
// can: a compiled std::fill_n of 32-bit values stores them one by one. No
// clip of its own.
void fill_row(uint32_t* row, uint32_t colour, int n);

// Sets every pixel of r to one colour, within the destination's blit clip.
void fill_pixels(Surface& dst, const PixelRect& r, uint32_t colour);

// Inverts the colour channels inside r (alpha kept).
void invert_pixels(Surface& dst, const PixelRect& r);

}  // namespace platform
