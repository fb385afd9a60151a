// The one translation unit that compiles the stb picture codecs.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "platform/graphics/stb_config.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/graphics/stb_gif_cursor.h"

#include <cstring>

namespace platform {

struct StbGifCursor::State {
    stbi__context context;
    stbi__gif gif;
};

StbGifCursor::StbGifCursor(std::span<const uint8_t> bytes) : state_(std::make_unique<State>()) {
    std::memset(&state_->gif, 0, sizeof state_->gif);
    stbi__start_mem(&state_->context, bytes.data(), static_cast<int>(bytes.size()));
}

StbGifCursor::~StbGifCursor() {
    STBI_FREE(state_->gif.out);
    STBI_FREE(state_->gif.history);
    STBI_FREE(state_->gif.background);
}

const uint8_t* StbGifCursor::next() {
    State& s = *state_;
    int channels = 0;
    // No frame two back: a frame disposed of by "restore to previous" then
    // gives back the picture as it was before that frame was drawn, which
    // the decoder keeps anyway.
    stbi_uc* frame = stbi__gif_load_next(&s.context, &s.gif, &channels, 4, nullptr);
    if (!frame || frame == reinterpret_cast<stbi_uc*>(&s.context)) return nullptr;  // damage, or the end
    return frame;
}

}  // namespace platform
