#include "platform/graphics/gif_frames.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/graphics/picture_codec.h"
#include "platform/graphics/stb_config.h"
#include <stb_image.h>

namespace platform {
namespace {

// A cursor over the bytes that fails instead of reading past the end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool at_end() const { return pos_ >= bytes_.size(); }
    std::optional<uint8_t> byte() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        return bytes_[pos_++];
    }
    std::optional<int> le16() {
        if (pos_ > bytes_.size() || bytes_.size() - pos_ < 2) return std::nullopt;
        const int value = bytes_[pos_] | bytes_[pos_ + 1] << 8;
        pos_ += 2;
        return value;
    }
    bool skip(size_t n) {
        if (pos_ > bytes_.size() || bytes_.size() - pos_ < n) return false;
        pos_ += n;
        return true;
    }
    // Data sub-blocks up to their zero-length terminator.
    bool skip_sub_blocks() {
        for (;;) {
            const auto size = byte();
            if (!size) return false;
            if (*size == 0) return true;
            if (!skip(*size)) return false;
        }
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

size_t colour_table_bytes(uint8_t packed) { return (packed & 0x80) ? 3u * (2u << (packed & 7)) : 0; }

struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

}  // namespace

std::optional<GifLayout> read_gif_layout(std::span<const uint8_t> bytes) {
    if (bytes.size() < 13 || bytes[0] != 'G' || bytes[1] != 'I' || bytes[2] != 'F') return std::nullopt;
    Reader in(bytes);
    in.skip(6);
    GifLayout layout;
    layout.width = *in.le16();
    layout.height = *in.le16();
    const uint8_t screen_packed = *in.byte();
    in.skip(2);
    if (!in.skip(colour_table_bytes(screen_packed))) return std::nullopt;
    int32_t pending_delay = 0;
    while (!in.at_end()) {
        const uint8_t block = *in.byte();
        if (block == 0x3B) break;  // trailer
        if (block == 0x21) {       // extension
            const auto label = in.byte();
            if (!label) return std::nullopt;
            if (*label == 0xF9) {  // graphic control: size, flags, delay, transparent index
                const auto size = in.byte();
                if (!size || *size < 4 || !in.skip(1)) return std::nullopt;
                const auto delay = in.le16();
                if (!delay || !in.skip(*size - 3u)) return std::nullopt;
                pending_delay = *delay;
            }
            if (!in.skip_sub_blocks()) return std::nullopt;
        } else if (block == 0x2C) {  // image: place, size, flags, colours, code size, data
            if (!in.skip(8)) return std::nullopt;
            const auto packed = in.byte();
            if (!packed || !in.skip(colour_table_bytes(*packed)) || !in.skip(1) || !in.skip_sub_blocks())
                return std::nullopt;
            layout.delays_cs.push_back(pending_delay);
            pending_delay = 0;
        } else {
            return std::nullopt;
        }
    }
    if (layout.delays_cs.empty() || !picture_size_allowed(layout.width, layout.height)) return std::nullopt;
    return layout;
}

std::optional<GifFrames> decode_gif_frames(std::span<const uint8_t> bytes) {
    if (bytes.size() > INT_MAX) return std::nullopt;
    auto layout = read_gif_layout(bytes);
    if (!layout) return std::nullopt;
    const int64_t pixels = static_cast<int64_t>(layout->width) * layout->height;
    const auto count = static_cast<int64_t>(layout->delays_cs.size());
    if ((count + 3) * pixels > kMaxPicturePixels) return std::nullopt;
    int w = 0, h = 0, frames = 0, channels = 0;
    int* delays_ms = nullptr;
    std::unique_ptr<unsigned char, StbFree> rgba(stbi_load_gif_from_memory(
        bytes.data(), static_cast<int>(bytes.size()), &delays_ms, &w, &h, &frames, &channels, 4));
    std::free(delays_ms);  // the layout's hundredths are exact
    if (!rgba || w != layout->width || h != layout->height || frames != count) return std::nullopt;
    GifFrames result;
    result.delays_cs = std::move(layout->delays_cs);
    const unsigned char* p = rgba.get();
    for (int f = 0; f < frames; ++f) {
        Surface surface(w, h);
        uint32_t* out = surface.data();
        for (int64_t i = 0; i < pixels; ++i, p += 4) {
            out[i] = premultiply(static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                                 static_cast<uint32_t>(p[1]) << 8 | p[2]);
        }
        result.frames.push_back(std::move(surface));
    }
    return result;
}

}  // namespace platform
