#include "indexed_png.h"

#include <zlib.h>

#include "byte_writer.h"

namespace skin {
namespace {

void put_png_chunk(std::string& out, const char* type, const std::string& data) {
    put_be32(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    put_be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

std::string encode_indexed_png(int width, int height, const std::vector<uint32_t>& palette,
                               const std::vector<uint8_t>& indices) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put_be32(header, width);
    put_be32(header, height);
    header += std::string("\x08\x03\x00\x00\x00", 5);  // depth 8, palette, deflate, no filter, no interlace
    put_png_chunk(out, "IHDR", header);

    std::string colours, alphas;
    size_t last_translucent = 0;
    for (size_t i = 0; i < palette.size(); ++i) {
        put_u8(colours, palette[i] >> 16);
        put_u8(colours, palette[i] >> 8);
        put_u8(colours, palette[i]);
        put_u8(alphas, palette[i] >> 24);
        if ((palette[i] >> 24) != 0xFF) last_translucent = i + 1;
    }
    put_png_chunk(out, "PLTE", colours);
    if (last_translucent > 0) put_png_chunk(out, "tRNS", alphas.substr(0, last_translucent));

    std::string raw;
    raw.reserve(static_cast<size_t>(width + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter: none
        raw.append(reinterpret_cast<const char*>(indices.data()) + static_cast<size_t>(y) * width, width);
    }
    uLongf length = compressBound(raw.size());
    std::string packed(length, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(raw.data()), raw.size(),
              9);
    packed.resize(length);
    put_png_chunk(out, "IDAT", packed);
    put_png_chunk(out, "IEND", "");
    return out;
}

}  // namespace skin
