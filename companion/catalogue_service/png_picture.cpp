#include "png_picture.h"

#include <cmath>
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace catalogue {

namespace {

struct Rgb {
    double r, g, b;
};

uint32_t seed_hash(std::string_view seed) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : seed) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

Rgb colour_from(uint32_t bits) {
    return {static_cast<double>(60 + (bits & 0xFF) % 180), static_cast<double>(60 + ((bits >> 8) & 0xFF) % 180),
            static_cast<double>(60 + ((bits >> 16) & 0xFF) % 180)};
}

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void put_be(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_be(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put_be(out, static_cast<uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string draw_picture_png(std::string_view seed, int size) {
    const uint32_t hash = seed_hash(seed);
    const Rgb top = colour_from(hash);
    const Rgb bottom = colour_from(hash * 2654435761u);
    const Rgb label = colour_from(hash ^ 0x5bd1e995u);
    const double centre = size / 2.0;
    const double disc = size * 0.42;
    const double label_radius = size * 0.14;

    std::string raw;
    raw.reserve(static_cast<size_t>(size) * (size * 3 + 1));
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < size; ++x) {
            Rgb pixel = mix(top, bottom, (x + y) / (2.0 * size));
            double distance = std::hypot(x - centre, y - centre);
            if (distance < label_radius) {
                pixel = distance < 3 ? Rgb{20, 20, 20} : label;
            } else if (distance < disc) {
                double groove = 0.5 + 0.5 * std::sin(distance * 1.7);
                pixel = mix(Rgb{18, 18, 22}, Rgb{48, 48, 56}, groove);
            }
            raw.push_back(static_cast<char>(std::lround(pixel.r)));
            raw.push_back(static_cast<char>(std::lround(pixel.g)));
            raw.push_back(static_cast<char>(std::lround(pixel.b)));
        }
    }

    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> packed(packed_size);
    compress2(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
              9);

    std::string header;
    put_be(header, static_cast<uint32_t>(size));
    put_be(header, static_cast<uint32_t>(size));
    header += std::string{8, 2, 0, 0, 0};  // 8-bit RGB, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packed_size));
    put_chunk(png, "IEND", "");
    return png;
}

}  // namespace catalogue
