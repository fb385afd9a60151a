#include "platform/graphics/cursor_file.h"

#include <algorithm>

#include "platform/graphics/picture_codec.h"

namespace platform {
namespace {

constexpr int kMaxIconSide = 1024;   // icons and cursors are small
constexpr size_t kMaxAniFrames = 4096;
constexpr int kMaxIconEntries = 64;  // entries looked at in one directory
constexpr int64_t kMaxAniPixels = 16LL * 1024 * 1024;  // all frames together

class IconFileBytes {
public:
    explicit IconFileBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool has(size_t offset, size_t n) const { return offset <= bytes_.size() && n <= bytes_.size() - offset; }
    uint16_t u16(size_t o) const { return static_cast<uint16_t>(bytes_[o] | bytes_[o + 1] << 8); }
    uint32_t u32(size_t o) const {
        return static_cast<uint32_t>(bytes_[o]) | static_cast<uint32_t>(bytes_[o + 1]) << 8 |
               static_cast<uint32_t>(bytes_[o + 2]) << 16 | static_cast<uint32_t>(bytes_[o + 3]) << 24;
    }
    int32_t i32(size_t o) const { return static_cast<int32_t>(u32(o)); }
    std::span<const uint8_t> slice(size_t o, size_t n) const { return bytes_.subspan(o, n); }
    bool tag(size_t o, const char* t) const {
        return has(o, 4) && bytes_[o] == t[0] && bytes_[o + 1] == t[1] && bytes_[o + 2] == t[2] && bytes_[o + 3] == t[3];
    }
    size_t size() const { return bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
};

// A DIB of an icon entry: header, palette, colour rows, then the 1-bit mask.
std::optional<Surface> decode_icon_dib(std::span<const uint8_t> bytes) {
    IconFileBytes r(bytes);
    if (!r.has(0, 40)) return std::nullopt;
    const uint32_t header = r.u32(0);
    const int32_t width = r.i32(4);
    const int32_t double_height = r.i32(8);
    const uint16_t bits = r.u16(14);
    const uint32_t compression = r.u32(16);
    uint32_t colours_used = r.u32(32);
    if (header < 40 || header > bytes.size() || width <= 0 || width > kMaxIconSide || double_height <= 0 ||
        double_height / 2 > kMaxIconSide || double_height < 2) {
        return std::nullopt;
    }
    if (compression != 0 && !(compression == 3 && bits == 32)) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    const int height = double_height / 2;
    size_t offset = header + (compression == 3 ? 12 : 0);
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        if (colours_used == 0 || colours_used > (1u << bits)) colours_used = 1u << bits;
        if (!r.has(offset, colours_used * 4)) return std::nullopt;
        for (uint32_t i = 0; i < colours_used; ++i) palette.push_back(r.u32(offset + i * 4) & 0xFFFFFF);
        offset += colours_used * 4;
    }
    const size_t colour_stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t mask_stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    if (!r.has(offset, colour_stride * height)) return std::nullopt;
    const size_t mask_offset = offset + colour_stride * height;
    const bool has_mask = r.has(mask_offset, mask_stride * height);

    Surface surface(width, height);
    bool any_alpha = false;
    for (int y = 0; y < height; ++y) {
        const size_t row = offset + colour_stride * (height - 1 - y);  // bottom-up
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            if (bits == 32) {
                argb = r.u32(row + x * 4);
                any_alpha = any_alpha || (argb >> 24) != 0;
            } else if (bits == 24) {
                const size_t o = row + static_cast<size_t>(x) * 3;
                argb = 0xFF000000u | static_cast<uint32_t>(bytes[o + 2]) << 16 |
                       static_cast<uint32_t>(bytes[o + 1]) << 8 | bytes[o];
            } else {
                const size_t bit = static_cast<size_t>(x) * bits;
                const uint8_t byte = bytes[row + bit / 8];
                const uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                argb = 0xFF000000u | (index < palette.size() ? palette[index] : 0);
            }
            surface.row(y)[x] = argb;
        }
    }
    for (int y = 0; y < height; ++y) {
        uint32_t* out = surface.row(y);
        const size_t mask_row = mask_offset + mask_stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t argb = out[x];
            if (bits == 32 && any_alpha) {
                out[x] = premultiply(argb);
                continue;
            }
            const bool transparent = has_mask && (bytes[mask_row + x / 8] >> (7 - x % 8) & 1);
            out[x] = transparent ? 0 : (argb | 0xFF000000u);
        }
    }
    return surface;
}

std::optional<Surface> decode_icon_entry(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::equal(kPng, kPng + 4, bytes.begin())) {
        auto size = probe_picture(bytes);
        if (!size || size->width > kMaxIconSide || size->height > kMaxIconSide) return std::nullopt;
        return decode_picture(bytes);
    }
    return decode_icon_dib(bytes);
}

std::optional<CursorAnimation> read_ani(const IconFileBytes& r) {
    CursorAnimation animation;
    int default_rate = 10;
    uint32_t declared_steps = 0;
    std::vector<int> rates, sequence;
    // Walks the chunks of the RIFF body and of the "fram" list.
    int64_t pixels = 0;
    // Frames sit in one "fram" list at the top level; lists nest no deeper.
    auto walk = [&](auto&& self, size_t begin, size_t end, bool top_level) -> bool {
        size_t o = begin;
        while (o + 8 <= end) {
            const uint32_t length = r.u32(o + 4);
            const size_t body = o + 8;
            if (length > end - body) return false;
            if (r.tag(o, "anih") && length >= 36) {
                declared_steps = r.u32(body + 8);
                const uint32_t rate = r.u32(body + 28);
                if (rate > 0 && rate < 100000) default_rate = static_cast<int>(rate);
            } else if (r.tag(o, "rate")) {
                for (size_t i = 0; i + 4 <= length && rates.size() < kMaxAniFrames; i += 4) {
                    rates.push_back(static_cast<int>(std::min<uint32_t>(r.u32(body + i), 100000)));
                }
            } else if (r.tag(o, "seq ")) {
                for (size_t i = 0; i + 4 <= length && sequence.size() < kMaxAniFrames; i += 4) {
                    sequence.push_back(static_cast<int>(std::min<uint32_t>(r.u32(body + i), kMaxAniFrames)));
                }
            } else if (r.tag(o, "LIST") && length >= 4 && r.tag(body, "fram") && top_level) {
                if (!self(self, body + 4, body + length, false)) return false;
            } else if (r.tag(o, "icon")) {
                if (animation.frames.size() >= kMaxAniFrames) return false;
                auto frame = read_icon_file(r.slice(body, length));
                if (!frame) return false;
                pixels += static_cast<int64_t>(frame->image.width()) * frame->image.height();
                if (pixels > kMaxAniPixels) return false;
                animation.frames.push_back(std::move(*frame));
            }
            o = body + length + (length & 1);
        }
        return true;
    };
    if (!walk(walk, 12, r.size(), true) || animation.frames.empty()) return std::nullopt;
    if (sequence.empty()) {
        const size_t steps = declared_steps > 0 && declared_steps <= kMaxAniFrames ? declared_steps : animation.frames.size();
        for (size_t i = 0; i < steps; ++i) sequence.push_back(static_cast<int>(i % animation.frames.size()));
    }
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (sequence[i] < 0 || static_cast<size_t>(sequence[i]) >= animation.frames.size()) return std::nullopt;
        animation.step_frames.push_back(sequence[i]);
        animation.step_jiffies.push_back(i < rates.size() && rates[i] > 0 ? rates[i] : default_rate);
    }
    return animation;
}

}  // namespace

std::optional<CursorImage> read_icon_file(std::span<const uint8_t> bytes) {
    IconFileBytes r(bytes);
    if (!r.has(0, 6) || r.u16(0) != 0 || (r.u16(2) != 1 && r.u16(2) != 2)) return std::nullopt;
    const bool cursor = r.u16(2) == 2;
    const uint16_t count = r.u16(4);
    if (count == 0 || !r.has(6, static_cast<size_t>(count) * 16)) return std::nullopt;
    std::optional<CursorImage> best;
    for (uint16_t i = 0; i < std::min<int>(count, kMaxIconEntries); ++i) {
        const size_t e = 6 + static_cast<size_t>(i) * 16;
        const uint32_t size = r.u32(e + 8);
        const uint32_t offset = r.u32(e + 12);
        if (!r.has(offset, size)) continue;
        auto image = decode_icon_entry(r.slice(offset, size));
        if (!image) continue;
        if (best && image->width() * image->height() <= best->image.width() * best->image.height()) continue;
        CursorImage candidate;
        if (cursor) {
            candidate.hotspot_x = std::min<int>(r.u16(e + 4), image->width() - 1);
            candidate.hotspot_y = std::min<int>(r.u16(e + 6), image->height() - 1);
        }
        candidate.image = std::move(*image);
        best = std::move(candidate);
    }
    return best;
}

std::optional<CursorAnimation> read_cursor_file(std::span<const uint8_t> bytes) {
    IconFileBytes r(bytes);
    if (r.tag(0, "RIFF") && r.tag(8, "ACON")) return read_ani(r);
    auto image = read_icon_file(bytes);
    if (!image) return std::nullopt;
    CursorAnimation single;
    single.frames.push_back(std::move(*image));
    single.step_frames = {0};
    single.step_jiffies = {0};
    return single;
}

}  // namespace platform
