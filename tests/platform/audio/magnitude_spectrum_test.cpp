#include "platform/audio/magnitude_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A full-scale sine centred on one bin reads about 0.5 there and little elsewhere.
TEST(MagnitudeSpectrum, SineCentredOnABinPeaksThere) {
    for (const int size : {256, 1024}) {
        const int bin = size / 16;
        std::vector<float> samples(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i)
            samples[static_cast<size_t>(i)] = std::sin(2 * std::numbers::pi_v<float> * bin * i / size);
        std::vector<float> out(static_cast<size_t>(size / 2), -1.0f);
        ASSERT_TRUE(platform::magnitude_spectrum(samples.data(), size, out.data())) << size;
        EXPECT_EQ(std::max_element(out.begin(), out.end()) - out.begin(), bin) << size;
        EXPECT_NEAR(out[static_cast<size_t>(bin)], 0.5f, 0.01f) << size;
        EXPECT_LT(out[static_cast<size_t>(bin * 3)], 0.01f) << size;
    }
}

// The bars are sized from these values: the inline root must give the very
// float the library's hypot gives.
TEST(BinMagnitude, EqualsTheLibraryHypotBitForBit) {
    const float cases[][2] = {{0, 0},          {3, 4},          {-3, 4},         {1e-30f, 1e-30f},
                              {1e-45f, 0},     {3e38f, 3e38f},  {0.1f, 0.2f},    {-512.5f, 0.0001f},
                              {1, 1e-8f},      {123.456f, -7.89f}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::bin_magnitude(c[0], c[1]), std::hypot(c[0], c[1])) << c[0] << "," << c[1];
    std::mt19937 random(11);
    std::uniform_real_distribution<float> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int i = 0; i < 200000; ++i) {
        const float re = std::ldexp(mantissa(random), exponent(random)), im = std::ldexp(mantissa(random), exponent(random));
        ASSERT_EQ(platform::bin_magnitude(re, im), std::hypot(re, im)) << re << "," << im;
    }
}

TEST(MagnitudeSpectrum, RefusesSizesItHasNoPlanFor) {
    std::vector<float> samples(16384, 0.0f);
    std::vector<float> out(8192, 0.0f);
    for (const int size : {32, 100, 16384})
        EXPECT_FALSE(platform::magnitude_spectrum(samples.data(), size, out.data())) << size;
}

}  // namespace
