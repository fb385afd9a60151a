#include "platform/graphics/gif_frames.h"

#include <climits>
#include <memory>

#include "platform/graphics/picture_codec.h"
#include "platform/graphics/stb_gif_cursor.h"

namespace platform {
namespace {

// A cursor over the bytes that fails instead of reading past the end.
class GifBlockReader {
public:
    explicit GifBlockReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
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

}  // namespace

std::optional<GifLayout> read_gif_layout(std::span<const uint8_t> bytes) {
    if (bytes.size() < 13 || bytes[0] != 'G' || bytes[1] != 'I' || bytes[2] != 'F') return std::nullopt;
    GifBlockReader in(bytes);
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

std::unique_ptr<GifFrameReader> GifFrameReader::open(std::span<const uint8_t> bytes) {
    if (bytes.size() > INT_MAX) return nullptr;
    auto layout = read_gif_layout(bytes);
    if (!layout || 4 * static_cast<int64_t>(layout->width) * layout->height > kMaxPicturePixels) return nullptr;
    return std::unique_ptr<GifFrameReader>(new GifFrameReader(bytes, std::move(*layout)));
}

GifFrameReader::GifFrameReader(std::span<const uint8_t> bytes, GifLayout layout)
    : bytes_(bytes), layout_(std::move(layout)) {}

GifFrameReader::~GifFrameReader() = default;

const Surface* GifFrameReader::frame(int index) {
    if (index < 0 || index >= frame_count()) return nullptr;
    if (index + 1 < decoded_ || !cursor_) {
        cursor_ = std::make_unique<StbGifCursor>(bytes_);
        decoded_ = 0;
    }
    while (decoded_ <= index) {
        const uint8_t* rgba = cursor_->next();
        if (!rgba) {
            cursor_.reset();  // damaged: the next call starts over
            return nullptr;
        }
        ++decoded_;
        if (decoded_ <= index) continue;
        // Frames the viewer never sees are not converted.
        if (current_.width() != layout_.width || current_.height() != layout_.height)
            current_ = Surface(layout_.width, layout_.height);
        uint32_t* out = current_.data();
        const int64_t pixels = static_cast<int64_t>(layout_.width) * layout_.height;
        for (int64_t i = 0; i < pixels; ++i, rgba += 4) {
            out[i] = premultiply(static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
                                 static_cast<uint32_t>(rgba[1]) << 8 | rgba[2]);
        }
    }
    return &current_;
}

}  // namespace platform
