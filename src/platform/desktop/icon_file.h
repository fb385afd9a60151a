// Reads one picture out of icon-file bytes (the .ico layout: a 6-byte header,
// 16-byte directory entries, then each entry's image, a BMP-style DIB with
// its transparency mask or a PNG). Every length and offset is checked: bad
// bytes give an empty pixmap, never a read past the end. Any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/desktop/icon_pixmap.h"

namespace platform {

struct IconEntry {
    int width_byte = 0;  // as stored: 0 means 256
    int height_byte = 0;
    uint32_t image_size = 0;
    uint32_t image_offset = 0;
};

// The directory entry `index` (at byte 6 + 16 * index); false when the bytes
// hold no such entry.
bool read_icon_entry(std::string_view bytes, int index, IconEntry& entry);

// The entry's picture; empty when its image is out of bounds or undecodable.
IconPixmap decode_icon_image(std::string_view bytes, const IconEntry& entry);

// The picture of the first entry `side` pixels wide, else of the first entry
// that decodes; empty when none does.
IconPixmap icon_of_side(std::string_view bytes, int side);

}  // namespace platform
