#include "framework/back_buffer.h"

BackBuffer make_back_buffer(int32_t width, int32_t height) {
    BackBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    if (width <= 0 || height <= 0) return buffer;
    buffer.surface = std::make_unique<platform::Surface>(width, height);
    buffer.graphics = std::make_unique<platform::Graphics>(*buffer.surface);
    return buffer;
}

void remake_back_buffer(BackBuffer& buffer, int32_t width, int32_t height) {
    if (!buffer.surface || buffer.width != width || buffer.height != height) {
        free_back_buffer(buffer);
        buffer = make_back_buffer(width, height);
        return;
    }
    buffer.graphics.reset();
    buffer.surface->clear();
    buffer.surface->set_blit_clip(std::nullopt);
    buffer.graphics = std::make_unique<platform::Graphics>(*buffer.surface);
}

void free_back_buffer(BackBuffer& buffer) {
    buffer.graphics.reset();
    buffer.surface.reset();
    buffer.set_aside = false;
}
