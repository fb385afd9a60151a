// The Line seek bar's track, downloaded part and played part: they change
// only with the value, the downloaded width, the colours or the size, while
// the loading animation repaints the area by the knob twenty times a second.
// Drawn once into a picture and laid on their place by each paint.
#pragma once

#include "framework/value_records.h"
#include "platform/graphics/graphics.h"

#include <cstdint>
#include <optional>

inline constexpr ARGB seek_buffered_colour = 0x64000000;  // the downloaded part's

struct SeekLineLook {
    int32_t width = 0;     // the bar's
    int32_t buffered = 0;  // the downloaded part's width, inside the bar
    int32_t played = 0;    // the played part's width; 0 or less draws none
    ARGB track_colour = 0;
    ARGB played_colour = 0;
    bool operator==(const SeekLineLook&) const = default;
};

// The three parts with the line's top at `top`, as the bar draws them on an
// anti-aliasing Graphics.
void draw_seek_line(platform::Graphics& graphics, const SeekLineLook& look, int32_t top);

class SeekLinePicture {
public:
    // The line's rows, its top on the first; on the clear ground a paint
    // starts from, its pixels are exactly those of the line drawn there.
    const platform::Surface& picture(const SeekLineLook& look);
    void clear();

private:
    std::optional<SeekLineLook> drawn_;
    platform::Surface picture_;
};
