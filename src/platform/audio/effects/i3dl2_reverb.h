// The environmental (I3DL2) reverb: the dry signal plus, scaled by the room
// level, early reflections (one delayed tap) and the late reverberation
// that starts after the reflections.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/effects/effect.h"
#include "platform/audio/effects/reverb_network.h"

namespace platform {

class I3dl2ReverbProcessor final : public EffectWith<I3dl2ReverbParams, EffectKind::I3dl2Reverb> {
public:
    void process(float* stereo, int frames) override;

private:
    void size_buffers() override;
    void clear() override;
    void params_changed() override;
    ReverbNetwork network_;
    std::vector<float> line_[2];  // holds the longest reflections plus reverb delay
    size_t write_ = 0;
};

}  // namespace platform
