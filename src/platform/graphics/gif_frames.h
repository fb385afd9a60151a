// Every frame of an animated GIF with its delay, for the pictures that move
// (the start-up splash). Frames are whole pictures as the viewer sees them,
// earlier frames and disposal already applied. The frame count is read from
// the file's blocks before anything is decoded, and (frames + 3) x width x
// height must stay within kMaxPicturePixels, the decoder's working copies
// included; a damaged or oversized file gives nothing. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/surface.h"

namespace platform {

// What the blocks of a GIF file say, without decoding a pixel.
struct GifLayout {
    int width = 0;
    int height = 0;
    // One delay per frame in hundredths of a second, 0 where none is given.
    std::vector<int32_t> delays_cs;
};

// nullopt for bytes that are no complete GIF.
std::optional<GifLayout> read_gif_layout(std::span<const uint8_t> bytes);

struct GifFrames {
    std::vector<Surface> frames;      // premultiplied ARGB32, all of one size
    std::vector<int32_t> delays_cs;   // one per frame, hundredths of a second
};

// nullopt for no GIF, a damaged one or one beyond the size bound.
std::optional<GifFrames> decode_gif_frames(std::span<const uint8_t> bytes);

}  // namespace platform
