// Second-order filters after the RBJ audio-EQ cookbook, shared by the
// parametric EQ band, the distortion's filters and the biquad effect.
#pragma once

#include "platform/audio/effects/effect.h"

namespace platform {

struct BiquadCoefficients {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  bool is_identity() const { return b0 == 1 && b1 == 0 && b2 == 0 && a1 == 0 && a2 == 0; }
};

struct BiquadShape {
  BiquadFilter filter = BiquadFilter::PeakingEq;
  double center_hz = 1000;
  double gain_db = 0;
  double bandwidth_octaves = 1;  // used when above 0, else q
  double q = 0.707;
  double shelf_slope = 1;
};

// The centre is kept below the Nyquist frequency of `rate`.
BiquadCoefficients design_biquad(const BiquadShape& shape, int rate);

// Transposed direct form II memory of one audio channel.
struct BiquadState {
  float z1 = 0, z2 = 0;
  float run(const BiquadCoefficients& c, float x) {
    float y = c.b0 * x + z1;
    z1 = c.b1 * x - c.a1 * y + z2;
    z2 = c.b2 * x - c.a2 * y;
    return y;
  }
};

class BiquadProcessor final : public EffectWith<BiquadParams, EffectKind::Biquad> {
 public:
  void prepare(int rate, int max_frames) override;
  void process(float* stereo, int frames) override;

 private:
  void params_changed() override;
  BiquadCoefficients coefficients_;
  BiquadState state_[2];
};

}  // namespace platform
