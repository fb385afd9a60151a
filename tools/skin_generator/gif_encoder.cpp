#include "gif_encoder.h"

#include <algorithm>

#include "byte_writer.h"

namespace skin {
namespace {

constexpr int kMinCodeSize = 8;
constexpr uint32_t kClear = 1u << kMinCodeSize;
constexpr uint32_t kEnd = kClear + 1;
constexpr uint32_t kMaxCode = 4095;

class BitPacker {
public:
    void put(uint32_t code, int bits) {
        buffer_ |= code << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_.push_back(static_cast<char>(buffer_ & 0xFF));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    std::string finish() {
        if (count_ > 0) out_.push_back(static_cast<char>(buffer_ & 0xFF));
        buffer_ = 0;
        count_ = 0;
        return std::move(out_);
    }

private:
    std::string out_;
    uint32_t buffer_ = 0;
    int count_ = 0;
};

// The LZW code stream of one frame's indices, before it is cut into sub-blocks.
std::string gif_lzw(const std::vector<uint8_t>& indices) {
    BitPacker bits;
    // Child code of (prefix code, next index); 0 = none (codes below 258 are never children).
    std::vector<uint16_t> children(static_cast<size_t>(kMaxCode + 1) * 256, 0);
    std::vector<size_t> used;
    int code_size = kMinCodeSize + 1;
    uint32_t max_code = kEnd;
    bits.put(kClear, code_size);
    int32_t current = -1;
    for (uint8_t next : indices) {
        if (current < 0) {
            current = next;
            continue;
        }
        const size_t slot = static_cast<size_t>(current) * 256 + next;
        if (children[slot] != 0) {
            current = children[slot];
            continue;
        }
        bits.put(static_cast<uint32_t>(current), code_size);
        children[slot] = static_cast<uint16_t>(++max_code);
        used.push_back(slot);
        if (max_code >= (1u << code_size)) ++code_size;
        if (max_code == kMaxCode) {
            bits.put(kClear, code_size);
            for (size_t s : used) children[s] = 0;
            used.clear();
            code_size = kMinCodeSize + 1;
            max_code = kEnd;
        }
        current = next;
    }
    if (current >= 0) bits.put(static_cast<uint32_t>(current), code_size);
    bits.put(kClear, code_size);
    bits.put(kEnd, kMinCodeSize + 1);
    return bits.finish();
}

}  // namespace

std::string encode_gif(int width, int height, const std::vector<uint32_t>& palette, const std::vector<GifFrame>& frames) {
    std::string out = "GIF89a";
    put_le16(out, width);
    put_le16(out, height);
    put_u8(out, 0xF7);  // global table of 256 colours, 8-bit resolution
    put_u8(out, 0);     // background index
    put_u8(out, 0);     // square pixels
    for (size_t i = 0; i < 256; ++i) {
        const uint32_t c = i < palette.size() ? palette[i] : 0;
        put_u8(out, c >> 16);
        put_u8(out, c >> 8);
        put_u8(out, c);
    }
    // Loop for ever.
    out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const GifFrame& frame : frames) {
        out += std::string("\x21\xF9\x04", 3);
        const bool transparent = frame.transparent_index >= 0;
        put_u8(out, 1 << 2 | (transparent ? 1 : 0));  // disposal: keep the frame in place
        put_le16(out, std::max(frame.delay_cs, 1));
        put_u8(out, transparent ? static_cast<uint32_t>(frame.transparent_index) : 0);
        put_u8(out, 0);
        put_u8(out, 0x2C);
        put_le16(out, frame.x);
        put_le16(out, frame.y);
        put_le16(out, frame.width);
        put_le16(out, frame.height);
        put_u8(out, 0);  // no local table, not interlaced
        put_u8(out, kMinCodeSize);
        const std::string codes = gif_lzw(frame.indices);
        for (size_t at = 0; at < codes.size(); at += 255) {
            const size_t n = std::min<size_t>(255, codes.size() - at);
            put_u8(out, static_cast<uint32_t>(n));
            out.append(codes, at, n);
        }
        put_u8(out, 0);
    }
    put_u8(out, 0x3B);
    return out;
}

}  // namespace skin
