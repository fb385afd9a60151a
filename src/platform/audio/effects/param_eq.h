// One parametric EQ band: a peaking filter at the centre, bandwidth in
// semitones. The centre is held at a third of the stream's rate at most, as
// the classic effect does; a 0 dB band passes the signal untouched.
#pragma once

#include "platform/audio/effects/biquad.h"

namespace platform {

class ParamEqProcessor final : public EffectWith<ParamEqParams, EffectKind::ParamEq> {
 public:
  void prepare(int rate, int max_frames) override;
  void process(float* stereo, int frames) override;

 private:
  void params_changed() override;
  BiquadCoefficients coefficients_;
  BiquadState state_[2];
};

}  // namespace platform
