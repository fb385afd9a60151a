// Writers of the Windows icon family: .ico and .cur files (an icon directory
// of 32-bit DIB images with their transparency mask, or PNG images) and
// animated .ani cursors (RIFF "ACON" whose frames are whole .cur files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skin {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> straight_argb;  // rows top-down
    int hotspot_x = 0;                    // cursors only
    int hotspot_y = 0;
    bool as_png = false;                  // store as PNG instead of a DIB
    std::string png;                      // the PNG bytes when as_png
};

enum class IconFileKind : uint16_t { Icon = 1, Cursor = 2 };

std::string write_icon_file(IconFileKind kind, const std::vector<IconImage>& images);

// frames: complete .cur files; every step shows the next frame for `jiffies` 1/60 s.
std::string write_animated_cursor(const std::vector<std::string>& frames, int jiffies);

}  // namespace skin
