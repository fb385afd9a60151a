// LyricLine: one timed line of a lyric. A plain value; copying it copies the text.
#pragma once

#include <cstdint>

#include "framework/wide_text.h"

struct LyricLine {
    int32_t time_ms = 0;  // start from the start of the song, as written (no offset)
    WideText text;
};
