// A PNG of any size in few bytes: one-bit grey, every pixel black, rows of
// zeros that deflate to almost nothing (a picture a hostile server may send).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

inline std::string sparse_png(uint32_t width, uint32_t height) {
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto chunk = [&](std::string_view type, const std::string& data) {
        std::string body = std::string(type) + data;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        return be32(static_cast<uint32_t>(data.size())) + body + be32(static_cast<uint32_t>(crc));
    };
    const std::string rows(static_cast<size_t>(height) * (1 + (width + 7) / 8), '\0');  // filter 0, black
    std::string deflated(compressBound(static_cast<uLong>(rows.size())), '\0');
    uLongf size = static_cast<uLongf>(deflated.size());
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), 9);
    deflated.resize(size);
    const std::string header = be32(width) + be32(height) + std::string{1, 0, 0, 0, 0};  // 1 bit, grey
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", deflated) + chunk("IEND", "");
}
