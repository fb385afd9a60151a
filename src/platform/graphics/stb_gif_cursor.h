// Backend-private: stb's GIF decoder driven one frame at a time, so that an
// animation needs its working copies and not every frame at once.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class StbGifCursor {
public:
    // The bytes must outlive the cursor.
    explicit StbGifCursor(std::span<const uint8_t> bytes);
    ~StbGifCursor();
    StbGifCursor(const StbGifCursor&) = delete;
    StbGifCursor& operator=(const StbGifCursor&) = delete;

    // The next frame as straight RGBA bytes, 4 a pixel, drawn over what the
    // earlier ones left; null after the last frame or at damage. Valid until
    // the next call.
    const uint8_t* next();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
