// Distortion: low-pass before a soft clipper whose drive follows the edge,
// then a band-pass around the post-EQ centre, then the output gain.
#pragma once

#include "platform/audio/effects/biquad.h"

namespace platform {

class DistortionProcessor final : public EffectWith<DistortionParams, EffectKind::Distortion> {
public:
    void process(float* stereo, int frames) override;

private:
    void clear() override;
    void params_changed() override;
    BiquadCoefficients pre_, post_;
    BiquadState pre_state_[2], post_state_[2];
};

}  // namespace platform
