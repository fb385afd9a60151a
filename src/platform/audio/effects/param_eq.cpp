#include "platform/audio/effects/param_eq.h"

#include <algorithm>

namespace platform {

void ParamEqProcessor::prepare(int rate, int) {
  rate_ = rate;
  params_changed();
}

void ParamEqProcessor::params_changed() {
  coefficients_ = params_.gain_db == 0
                      ? BiquadCoefficients{}
                      : design_biquad(BiquadShape{.filter = BiquadFilter::PeakingEq,
                                                  .center_hz = std::min<double>(params_.center_hz, rate_ / 3.0),
                                                  .gain_db = params_.gain_db,
                                                  .bandwidth_octaves = params_.bandwidth_semitones / 12.0},
                                      rate_);
}

void ParamEqProcessor::process(float* stereo, int frames) {
  const BiquadCoefficients c = coefficients_;
  if (c.is_identity()) return;
  for (int i = 0; i < frames; ++i) {
    stereo[2 * i] = state_[0].run(c, stereo[2 * i]);
    stereo[2 * i + 1] = state_[1].run(c, stereo[2 * i + 1]);
  }
}

}  // namespace platform
