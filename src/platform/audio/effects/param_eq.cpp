#include "platform/audio/effects/param_eq.h"

#include <algorithm>

namespace platform {

BiquadCoefficients ParamEqProcessor::design() const {
    if (params_.gain_db == 0) return BiquadCoefficients{};
    return design_biquad(BiquadShape{.filter = BiquadFilter::PeakingEq,
                                     .center_hz = std::min<double>(params_.center_hz, rate_ / 3.0),
                                     .gain_db = params_.gain_db,
                                     .bandwidth_octaves = params_.bandwidth_semitones / 12.0},
                         rate_);
}

}  // namespace platform
