// Stereo feedback delay. With pan_delay set, each repeat crosses to the
// other side (ping-pong).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/effects/effect.h"

namespace platform {

class EchoProcessor final : public EffectWith<EchoParams, EffectKind::Echo> {
public:
    void process(float* stereo, int frames) override;
    bool passes_through() const override { return params_.wet_dry_mix == 0; }

private:
    void size_buffers() override;
    void clear() override;
    std::vector<float> line_[2];  // sized for the longest delay
    size_t write_ = 0;
};

}  // namespace platform
