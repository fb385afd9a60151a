#include "platform/graphics/picture_codec.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/graphics/cursor_file.h"
#include "platform/graphics/stb_config.h"
#include <stb_image.h>
#include <stb_image_write.h>

namespace platform {
namespace {

bool is_icon_directory(std::span<const uint8_t> b) {
    return b.size() >= 6 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0;
}

uint32_t le32(std::span<const uint8_t> b, size_t o) {
    return static_cast<uint32_t>(b[o]) | static_cast<uint32_t>(b[o + 1]) << 8 |
           static_cast<uint32_t>(b[o + 2]) << 16 | static_cast<uint32_t>(b[o + 3]) << 24;
}

// The BMP decoder pads a short file with zeros; an uncompressed bitmap must
// hold all its rows.
bool bmp_complete(std::span<const uint8_t> b) {
    if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') return true;
    if (b.size() < 34) return false;
    const uint64_t offset = le32(b, 10);
    const int64_t width = static_cast<int32_t>(le32(b, 18));
    const int64_t height = std::abs(static_cast<int64_t>(static_cast<int32_t>(le32(b, 22))));
    const uint64_t bits = static_cast<uint64_t>(b[28] | b[29] << 8);
    const uint32_t compression = le32(b, 30);
    if (compression != 0 && compression != 3) return true;
    if (width <= 0) return false;
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    return offset + stride * static_cast<uint64_t>(height) <= b.size();
}

uint32_t be16(std::span<const uint8_t> b, size_t o) { return static_cast<uint32_t>(b[o]) << 8 | b[o + 1]; }

// The JPEG decoder writes one byte per Huffman code into a 257-byte table
// without checking the count: a table claiming more than 256 codes would
// write past it. Such a file is refused before it reaches the decoder.
bool jpeg_huffman_tables_fit(std::span<const uint8_t> b) {
    // The decoder skips fill bytes before the start-of-image marker too.
    size_t pos = 0;
    while (pos < b.size() && b[pos] == 0xFF) ++pos;
    if (pos == 0 || pos >= b.size() || b[pos] != 0xD8) return true;
    ++pos;
    while (pos + 1 < b.size()) {
        if (b[pos] != 0xFF) {  // entropy-coded data between markers
            ++pos;
            continue;
        }
        const uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || pos + 4 > b.size()) return true;
        const size_t end = pos + 2 + be16(b, pos + 2);
        if (marker == 0xC4) {
            for (size_t table = pos + 4; table < end;) {
                if (table + 17 > end || end > b.size()) return false;
                size_t codes = 0;
                for (size_t i = 1; i <= 16; ++i) codes += b[table + i];
                if (codes > 256) return false;
                table += 17 + codes;
            }
        }
        pos = end;
    }
    return true;
}

struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

}  // namespace

bool picture_size_allowed(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}

std::optional<PictureSize> probe_picture(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return std::nullopt;
    if (is_icon_directory(bytes)) {
        auto icon = read_icon_file(bytes);
        if (!icon) return std::nullopt;
        return PictureSize{icon->image.width(), icon->image.height()};
    }
    if (!jpeg_huffman_tables_fit(bytes)) return std::nullopt;  // even reading the header builds the tables
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        return std::nullopt;
    }
    return PictureSize{w, h};
}

std::optional<Surface> decode_picture(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return std::nullopt;
    if (is_icon_directory(bytes)) {
        auto icon = read_icon_file(bytes);
        if (!icon) return std::nullopt;
        return std::move(icon->image);
    }
    const auto size = probe_picture(bytes);
    if (!size || !picture_size_allowed(size->width, size->height) || !bmp_complete(bytes)) return std::nullopt;
    // The GIF decoder keeps three whole frames while decoding the first.
    const bool gif = bytes.size() >= 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F';
    if (gif && static_cast<int64_t>(size->width) * size->height > kMaxPicturePixels / 4) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, StbFree> rgba(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4));
    if (!rgba || w != size->width || h != size->height) return std::nullopt;
    Surface surface(w, h);
    const unsigned char* p = rgba.get();
    uint32_t* out = surface.data();
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i, p += 4) {
        out[i] = premultiply(static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                             static_cast<uint32_t>(p[1]) << 8 | p[2]);
    }
    return surface;
}

std::vector<uint8_t> encode_png(const Surface& surface) {
    std::vector<uint8_t> result;
    if (surface.empty()) return result;
    std::vector<unsigned char> rgba(static_cast<size_t>(surface.width()) * surface.height() * 4);
    const uint32_t* in = surface.data();
    for (size_t i = 0, n = rgba.size() / 4; i < n; ++i) {
        const uint32_t argb = unpremultiply(in[i]);
        rgba[i * 4 + 0] = static_cast<unsigned char>(argb >> 16);
        rgba[i * 4 + 1] = static_cast<unsigned char>(argb >> 8);
        rgba[i * 4 + 2] = static_cast<unsigned char>(argb);
        rgba[i * 4 + 3] = static_cast<unsigned char>(argb >> 24);
    }
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &result, surface.width(), surface.height(), 4, rgba.data(),
                                surface.width() * 4)) {
        result.clear();
    }
    return result;
}

}  // namespace platform
