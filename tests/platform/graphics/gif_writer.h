// Writes small GIF files for tests: frames of palette indexes (below 128)
// over one 128-colour table, each frame with its delay in hundredths. The
// codes go out uncompressed, one byte each, with a clear code before the
// table would need wider codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GifTestFrame {
    std::vector<uint8_t> indexes;  // width x height, row by row
    int delay_cs = 0;
    int disposal = 1;            // 1: left in place, 2: back to the background, 3: back to before the frame
    int transparent_index = -1;  // none
};

inline std::string write_test_gif(int width, int height, const std::vector<uint32_t>& rgb_palette,
                                  const std::vector<GifTestFrame>& frames) {
    std::string out = "GIF89a";
    auto le16 = [&out](int v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    le16(width);
    le16(height);
    out += static_cast<char>(0xF6);  // global table of 128 colours
    out += '\0';
    out += '\0';
    for (int i = 0; i < 128; ++i) {
        const uint32_t c = i < static_cast<int>(rgb_palette.size()) ? rgb_palette[static_cast<size_t>(i)] : 0;
        out += static_cast<char>((c >> 16) & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
        out += static_cast<char>(c & 0xFF);
    }
    for (const GifTestFrame& frame : frames) {
        out += "\x21\xF9\x04";
        out += static_cast<char>(frame.disposal << 2 | (frame.transparent_index >= 0 ? 1 : 0));
        le16(frame.delay_cs);
        out += static_cast<char>(frame.transparent_index >= 0 ? frame.transparent_index : 0);
        out += '\0';
        out += '\x2C';
        le16(0);
        le16(0);
        le16(width);
        le16(height);
        out += '\0';
        out += '\x07';
        std::string codes;
        for (size_t i = 0; i < frame.indexes.size(); ++i) {
            if (i % 120 == 0) codes += static_cast<char>(128);  // clear
            codes += static_cast<char>(frame.indexes[i]);
        }
        codes += static_cast<char>(129);  // end of information
        for (size_t at = 0; at < codes.size(); at += 255) {
            const std::string block = codes.substr(at, 255);
            out += static_cast<char>(block.size());
            out += block;
        }
        out += '\0';
    }
    out += '\x3B';
    return out;
}
