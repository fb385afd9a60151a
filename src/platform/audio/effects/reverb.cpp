#include "platform/audio/effects/reverb.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ReverbProcessor::params_changed() {
    network_.set_decay(params_.reverb_time_ms / 1000.0, params_.high_freq_rt_ratio);
}

void ReverbProcessor::process(float* stereo, int frames) {
    const ReverbParams p = params_;
    const float in_gain = std::pow(10.f, p.in_gain_db / 20);
    const float wet = passes_through() ? 0.f : std::min(1.f, std::pow(10.f, p.reverb_mix_db / 20));
    const float dry = std::sqrt(1 - wet * wet);
    for (int i = 0; i < frames; ++i) {
        float left, right;
        network_.run(stereo[2 * i] * in_gain, stereo[2 * i + 1] * in_gain, left, right);
        stereo[2 * i] = stereo[2 * i] * dry + left * wet;
        stereo[2 * i + 1] = stereo[2 * i + 1] * dry + right * wet;
    }
}

}  // namespace platform
