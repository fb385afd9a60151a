#include "platform/audio/effects/distortion.h"

#include <cmath>

namespace platform {

void DistortionProcessor::clear() {
    for (BiquadState* states : {pre_state_, post_state_}) states[0] = states[1] = {};
}

void DistortionProcessor::params_changed() {
    pre_ = design_biquad(BiquadShape{.filter = BiquadFilter::LowPass,
                                     .center_hz = params_.pre_lowpass_cutoff_hz,
                                     .bandwidth_octaves = 0,
                                     .q = 0.707},
                         rate_);
    post_ = design_biquad(BiquadShape{.filter = BiquadFilter::BandPass,
                                      .center_hz = params_.post_eq_center_hz,
                                      .bandwidth_octaves = 0,
                                      .q = params_.post_eq_center_hz / params_.post_eq_bandwidth_hz},
                          rate_);
}

void DistortionProcessor::process(float* stereo, int frames) {
    const DistortionParams p = params_;
    const float drive = 1 + p.edge / 5;
    const float normal = 1 / std::tanh(drive);
    const float gain = std::pow(10.f, p.gain_db / 20);
    for (int i = 0; i < frames; ++i) {
        for (int side = 0; side < 2; ++side) {
            float x = pre_state_[side].run(pre_, stereo[2 * i + side]);
            x = std::tanh(x * drive) * normal;
            stereo[2 * i + side] = post_state_[side].run(post_, x) * gain;
        }
    }
}

}  // namespace platform
