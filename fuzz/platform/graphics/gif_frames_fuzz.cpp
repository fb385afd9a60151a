// The splash's frame-at-a-time GIF reading of untrusted bytes (a skin's
// picture): the frames in order, then back to the first, as an animation
// that loops asks for them.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/graphics/gif_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto reader = platform::GifFrameReader::open({data, size});
    if (!reader) return 0;
    const platform::GifLayout& layout = reader->layout();
    const int count = std::min(reader->frame_count(), 8);
    for (int pass = 0; pass < 2; ++pass)
        for (int index = 0; index < count; ++index) {
            const platform::Surface* frame = reader->frame(index);
            if (frame && (frame->width() != layout.width || frame->height() != layout.height)) __builtin_trap();
        }
    return 0;
}
