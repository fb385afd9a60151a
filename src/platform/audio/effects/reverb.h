// The music reverb: input gain into the reverb network, then a mix law
// where 0 dB is all reverb and -96 dB leaves the dry signal.
#pragma once

#include "platform/audio/effects/effect.h"
#include "platform/audio/effects/reverb_network.h"

namespace platform {

class ReverbProcessor final : public EffectWith<ReverbParams, EffectKind::Reverb> {
public:
    void prepare(int rate, int max_frames) override;
    void process(float* stereo, int frames) override;

private:
    void params_changed() override;
    ReverbNetwork network_;
};

}  // namespace platform
