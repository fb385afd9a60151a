// One parametric EQ band: a peaking filter at the centre, bandwidth in
// semitones. The centre is held at a third of the stream's rate at most, as
// the classic effect does; a 0 dB band passes the signal untouched.
#pragma once

#include "platform/audio/effects/biquad.h"

namespace platform {

class ParamEqProcessor final : public BiquadEffect<ParamEqParams, EffectKind::ParamEq> {
protected:
    BiquadCoefficients design() const override;
};

}  // namespace platform
