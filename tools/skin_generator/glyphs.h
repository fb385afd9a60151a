// The shared glyph set of the skin, designed on a 24-unit grid and drawn at
// any size, so every picture that shows "play" or "heart" shows the same one.
#pragma once

#include <cairo.h>

#include "skin_style.h"

namespace skin {

enum class Glyph {
    Play, Pause, Previous, Next,
    Heart, HeartFilled, Download, Close, Plus,
    ChevronDown, ChevronRight, Dots, Search, Folder, Share, Gear, Power, Lock, Check,
    Lyrics, Refresh, QuestionMark, InfoMark, ExclamationMark,
    ListLoop, RepeatOne, Shuffle, Sequence, PlayOnce,
    Speaker, SpeakerLow, SpeakerHigh, SpeakerMuted,
    Notes, Cloud, Radio, Globe, Palette, Sliders, Locate, ScanMusic, AddMusic,
};

struct Ink {
    Rgba colour;
    double stroke_px = stroke_regular;
};

// Draws the glyph into the square (x, y, size, size).
void draw_glyph(cairo_t* cr, Glyph glyph, double x, double y, double size, const Ink& ink);

// The glyph centred in a w x h picture, `size` pixels large.
void draw_glyph_centred(cairo_t* cr, Glyph glyph, double w, double h, double size, const Ink& ink);

}  // namespace skin
