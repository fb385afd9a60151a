// Animated GIF89a writer: one global palette, LZW-coded frames that may each
// cover a part of the screen and leave pixels of a transparent index as the
// previous frame drew them, and an endless loop. Deterministic. One thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skin {

struct GifFrame {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> indices;  // width * height palette indices
    int delay_cs = 10;             // hundredths of a second
    int transparent_index = -1;    // pixels of this index keep what lies below; -1: none
};

// palette: straight ARGB (alpha ignored), at most 256 entries.
std::string encode_gif(int width, int height, const std::vector<uint32_t>& palette, const std::vector<GifFrame>& frames);

}  // namespace skin
