// WindowBackdrop: a skin window's chrome as compositing restores it under the
// widgets. A chrome that is one colour inside a narrow band (a plain
// background: the main window's, a menu's) keeps the band's four strips and
// the colour instead of a picture as large as the window, which would sit in
// memory for the whole run; any other chrome keeps its whole picture.
// UI thread: the window that owns it.
#pragma once

#include "platform/graphics/surface.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// How far in from the edges of `chrome` pixels differ from its centre pixel:
// every pixel at least that far from all four edges has the centre's value.
// None when that band would be wider than a quarter of either side: the
// chrome is then no flat colour worth keeping in strips.
std::optional<int32_t> flat_band_width(const platform::Surface& chrome);

class WindowBackdrop {
public:
    // Copies what `chrome` holds: its band and colour, or all of it.
    void keep(const platform::Surface& chrome);
    void clear();
    bool empty() const { return width_ == 0; }

    // Writes the area as the kept chrome has it, within the target's blit
    // clip; the target is as large as the chrome was.
    void restore(platform::Surface& to, const platform::PixelRect& area) const;
    // The one colour restoring writes all over `area`, when the area lies
    // inside a flat chrome's band; nothing otherwise.
    std::optional<uint32_t> colour_over(const platform::PixelRect& area) const;
    // The kept chrome's pixel; 0 outside it.
    uint32_t pixel(int32_t x, int32_t y) const;
    // The bytes of pixels kept.
    size_t kept_bytes() const;

private:
    platform::PixelRect interior() const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    // With a band: its strips (top and bottom full width, left and right
    // between them) and the colour inside; without: `whole`.
    int32_t band_ = 0;
    platform::Surface top_, bottom_, left_, right_;
    uint32_t colour_ = 0;
    platform::Surface whole_;
};
