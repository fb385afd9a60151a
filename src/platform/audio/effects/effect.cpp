#include "platform/audio/effects/effect.h"

#include "platform/audio/effects/biquad.h"
#include "platform/audio/effects/distortion.h"
#include "platform/audio/effects/echo.h"
#include "platform/audio/effects/i3dl2_reverb.h"
#include "platform/audio/effects/modulated_delay.h"
#include "platform/audio/effects/param_eq.h"
#include "platform/audio/effects/reverb.h"

namespace platform {

std::unique_ptr<Effect> make_effect(EffectKind kind) {
    switch (kind) {
        case EffectKind::Chorus:
            return std::make_unique<ChorusProcessor>();
        case EffectKind::Distortion:
            return std::make_unique<DistortionProcessor>();
        case EffectKind::Echo:
            return std::make_unique<EchoProcessor>();
        case EffectKind::Flanger:
            return std::make_unique<FlangerProcessor>();
        case EffectKind::I3dl2Reverb:
            return std::make_unique<I3dl2ReverbProcessor>();
        case EffectKind::ParamEq:
            return std::make_unique<ParamEqProcessor>();
        case EffectKind::Reverb:
            return std::make_unique<ReverbProcessor>();
        case EffectKind::Biquad:
            return std::make_unique<BiquadProcessor>();
    }
    return nullptr;
}

}  // namespace platform
