// The frames of an animated GIF with their delays, for the pictures that
// move (the start-up splash), decoded one at a time as they are shown: an
// animation keeps a few frames' worth of memory, not every frame. Frames are
// whole pictures as the viewer sees them, earlier frames and disposal
// already applied. The frame count is read from the file's blocks before
// anything is decoded, and the decoder's working copies (4 x width x height)
// must stay within kMaxPicturePixels. Any thread, one reader on one thread.
#pragma once

#include <cstdint>
#include <memory>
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

class StbGifCursor;

class GifFrameReader {
public:
    // Null for no GIF, a damaged layout or one beyond the size bound. The
    // bytes must outlive the reader.
    static std::unique_ptr<GifFrameReader> open(std::span<const uint8_t> bytes);
    ~GifFrameReader();

    const GifLayout& layout() const { return layout_; }
    int frame_count() const { return static_cast<int>(layout_.delays_cs.size()); }
    // Frame `index` (0-based), premultiplied ARGB32: decoded on from the last
    // frame given, or from the first again for an earlier one. Null for an
    // index out of range or a damaged frame. Valid until the next call.
    const Surface* frame(int index);

private:
    GifFrameReader(std::span<const uint8_t> bytes, GifLayout layout);

    std::span<const uint8_t> bytes_;
    GifLayout layout_;
    std::unique_ptr<StbGifCursor> cursor_;
    int decoded_ = 0;  // frames the cursor has given
    Surface current_;  // frame decoded_ - 1
};

}  // namespace platform
