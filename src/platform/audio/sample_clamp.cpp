#include "platform/audio/sample_clamp.h"

namespace platform {

void clamp_samples(float* samples, int count, float limit) {
    // Runs of `lanes` samples are independent, which the compiler turns into
    // vector instructions: std::clamp is spelt as their max, min and mask.
    constexpr int lanes = 8;
    const auto clamp = [limit](float x) {
        float y = x > -limit ? x : -limit;
        y = y < limit ? y : limit;
        return x == x ? y : 0.f;
    };
    int i = 0;
    for (; i + lanes <= count; i += lanes)
        for (int k = 0; k < lanes; ++k) samples[i + k] = clamp(samples[i + k]);
    for (; i < count; ++i) samples[i] = clamp(samples[i]);
}

}  // namespace platform
