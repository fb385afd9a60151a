#include "platform/audio/magnitude_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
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

TEST(MagnitudeSpectrum, RefusesSizesItHasNoPlanFor) {
    std::vector<float> samples(16384, 0.0f);
    std::vector<float> out(8192, 0.0f);
    for (const int size : {32, 100, 16384})
        EXPECT_FALSE(platform::magnitude_spectrum(samples.data(), size, out.data())) << size;
}

}  // namespace
