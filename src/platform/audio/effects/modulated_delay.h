// Chorus and flanger: a delay swept by a low-frequency oscillator, the right
// side's sweep offset by the record's phase, with feedback.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/effects/effect.h"

namespace platform {

template <class Params, EffectKind Kind>
class ModulatedDelayProcessor final : public EffectWith<Params, Kind> {
public:
    void process(float* stereo, int frames) override;
    bool passes_through() const override { return this->params_.wet_dry_mix == 0; }

private:
    void size_buffers() override;
    void clear() override;
    std::vector<float> line_[2];
    size_t write_ = 0;
    double lfo_phase_ = 0;  // cycles, 0..1
};

using ChorusProcessor = ModulatedDelayProcessor<ChorusParams, EffectKind::Chorus>;
using FlangerProcessor = ModulatedDelayProcessor<FlangerParams, EffectKind::Flanger>;

}  // namespace platform
