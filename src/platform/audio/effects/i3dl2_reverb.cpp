#include "platform/audio/effects/i3dl2_reverb.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
float millibels(int32_t mb) { return std::pow(10.f, static_cast<float>(mb) / 2000); }
}  // namespace

void I3dl2ReverbProcessor::size_buffers() {
    network_.size_for(rate_);
    for (auto& line : line_) line.resize(static_cast<size_t>(std::ceil(0.4 * rate_)) + 1);
}

void I3dl2ReverbProcessor::clear() {
    network_.clear();
    for (auto& line : line_) std::ranges::fill(line, 0.f);
    write_ = 0;
}

void I3dl2ReverbProcessor::params_changed() { network_.set_decay(params_.decay_time_s, params_.decay_hf_ratio); }

void I3dl2ReverbProcessor::process(float* stereo, int frames) {
    const I3dl2ReverbParams p = params_;
    const size_t length = line_[0].size();
    const float room = millibels(p.room_mb);
    const float reflections = millibels(p.reflections_mb);
    const float reverb = millibels(p.reverb_mb);
    const auto early = static_cast<size_t>(p.reflections_delay_s * rate_);
    const auto late = early + static_cast<size_t>(p.reverb_delay_s * rate_);
    for (int i = 0; i < frames; ++i) {
        float tap_early[2], tap_late[2];
        for (int side = 0; side < 2; ++side) {
            line_[side][write_] = stereo[2 * i + side];
            tap_early[side] = line_[side][(write_ + length - early) % length];
            tap_late[side] = line_[side][(write_ + length - late) % length];
        }
        float left, right;
        network_.run(tap_late[0], tap_late[1], left, right);
        stereo[2 * i] += room * (reflections * tap_early[0] + reverb * left);
        stereo[2 * i + 1] += room * (reflections * tap_early[1] + reverb * right);
        if (++write_ == length) write_ = 0;
    }
}

}  // namespace platform
