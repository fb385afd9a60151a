#include "platform/audio/effects/echo.h"

#include <algorithm>
#include <cmath>

namespace platform {

void EchoProcessor::size_buffers() {
    const size_t length = static_cast<size_t>(std::ceil(rate_ * 2.0)) + 1;  // 2000 ms
    for (auto& line : line_) line.resize(length);
}

void EchoProcessor::clear() {
    for (auto& line : line_) std::ranges::fill(line, 0.f);
    write_ = 0;
}

void EchoProcessor::process(float* stereo, int frames) {
    const EchoParams p = params_;
    const size_t length = line_[0].size();
    const size_t delay[2] = {static_cast<size_t>(std::lround(p.left_delay_ms * rate_ / 1000.0)),
                             static_cast<size_t>(std::lround(p.right_delay_ms * rate_ / 1000.0))};
    const float wet = p.wet_dry_mix / 100, dry = 1 - wet, feedback = p.feedback / 100;
    for (int i = 0; i < frames; ++i) {
        float delayed[2];
        for (int side = 0; side < 2; ++side) delayed[side] = line_[side][(write_ + length - delay[side]) % length];
        for (int side = 0; side < 2; ++side) {
            float in = stereo[2 * i + side];
            float back = p.pan_delay ? delayed[1 - side] : delayed[side];
            line_[side][write_] = in + back * feedback;
            stereo[2 * i + side] = in * dry + delayed[side] * wet;
        }
        if (++write_ == length) write_ = 0;
    }
}

}  // namespace platform
