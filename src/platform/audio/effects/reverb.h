// The music reverb: input gain into the reverb network, then a mix law
// where 0 dB is all reverb and -96 dB, the bottom of the range, leaves the
// dry signal alone.
#pragma once

#include "platform/audio/effects/effect.h"
#include "platform/audio/effects/reverb_network.h"

namespace platform {

class ReverbProcessor final : public EffectWith<ReverbParams, EffectKind::Reverb> {
public:
    void process(float* stereo, int frames) override;
    bool passes_through() const override { return params_.reverb_mix_db <= ReverbParams::min_mix_db; }

private:
    void size_buffers() override { network_.size_for(rate_); }
    void clear() override { network_.clear(); }
    void params_changed() override;
    ReverbNetwork network_;
};

}  // namespace platform
