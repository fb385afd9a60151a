// Picture files <-> surfaces. Decodes PNG, JPEG, GIF (first frame), BMP and
// ICO/CUR from bytes into premultiplied ARGB32, refusing pictures beyond
// kMaxPictureSide per side or kMaxPicturePixels in all before any pixel
// buffer is allocated; encodes surfaces as PNG. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/surface.h"

namespace platform {

inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = 64LL * 1024 * 1024;

// True when a picture of w x h may be decoded or created.
bool picture_size_allowed(int64_t w, int64_t h);

// The picture's size from its header alone; nullopt when not a picture.
struct PictureSize {
    int width = 0;
    int height = 0;
};
std::optional<PictureSize> probe_picture(std::span<const uint8_t> bytes);

// nullopt for bytes that are no picture, damaged or too large.
std::optional<Surface> decode_picture(std::span<const uint8_t> bytes);

// PNG bytes (straight alpha) of the surface; empty for an empty surface.
std::vector<uint8_t> encode_png(const Surface& surface);

}  // namespace platform
