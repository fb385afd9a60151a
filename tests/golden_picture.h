// Golden pictures, kept beside the tests that draw them (tests/<folder>/golden)
// and compared with a tolerance: fonts and anti-aliasing differ between
// machines. Run the tests with PLAYER_UPDATE_GOLDEN=1 (scripts/regenerate-golden)
// to rewrite them from the current drawing, then look at them before committing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/picture_codec.h"
#include "platform/graphics/surface.h"

// Exactly the same size and pixels: for a faster path compared with the
// direct one, where no tolerance is wanted.
inline bool same_pixels(const platform::Surface& a, const platform::Surface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

struct GoldenTolerance {
    int channel = 48;             // a pixel differs when a channel is off by more
    double differing_share = 0.02;  // of all pixels
};

// `folder` is the tests' folder that keeps the picture, such as "framework".
inline testing::AssertionResult matches_golden(const std::string& folder, const std::string& name,
                                               const platform::Surface& picture, GoldenTolerance tolerance = {}) {
    const std::string path = PLAYER_SOURCE_DIR "/tests/" + folder + "/golden/" + name + ".png";
    const char* update = std::getenv("PLAYER_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        const std::vector<uint8_t> png = platform::encode_png(picture);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return testing::AssertionSuccess() << "rewrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto golden = platform::decode_picture(bytes);
    if (!golden) return testing::AssertionFailure() << "no golden picture " << path;
    if (golden->width() != picture.width() || golden->height() != picture.height())
        return testing::AssertionFailure() << name << ": size " << picture.width() << "x" << picture.height()
                                           << ", golden " << golden->width() << "x" << golden->height();
    long differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t a = picture.straight_pixel(x, y), b = golden->straight_pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) >
                    tolerance.channel) {
                    ++differing;
                    break;
                }
        }
    const double share = static_cast<double>(differing) / std::max(1, picture.width() * picture.height());
    if (share > tolerance.differing_share)
        return testing::AssertionFailure() << name << ": " << differing << " pixels differ";
    return testing::AssertionSuccess();
}

// The widget tests' pictures.
inline testing::AssertionResult matches_golden(const std::string& name, const platform::Surface& picture,
                                               GoldenTolerance tolerance = {}) {
    return matches_golden("widgets", name, picture, tolerance);
}
