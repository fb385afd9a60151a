// PNG writer for 8-bit palette pictures (colour type 3, transparency in a
// tRNS chunk). Deterministic: no time or text chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skin {

// palette: straight ARGB, at most 256 entries; indices: width * height.
std::string encode_indexed_png(int width, int height, const std::vector<uint32_t>& palette,
                               const std::vector<uint8_t>& indices);

}  // namespace skin
