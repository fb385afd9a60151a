#include "platform/audio/effects/modulated_delay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

double lfo(double cycles, int waveform) {
    cycles -= std::floor(cycles);
    if (waveform == 0) return cycles < 0.5 ? 4 * cycles - 1 : 3 - 4 * cycles;  // triangle
    return std::sin(2 * std::numbers::pi * cycles);
}

}  // namespace

template <class Params, EffectKind Kind>
void ModulatedDelayProcessor<Params, Kind>::size_buffers() {
    // The sweep reaches twice the nominal delay at full depth.
    const size_t length = static_cast<size_t>(std::ceil(2 * Params::max_delay_ms * this->rate_ / 1000.0)) + 4;
    for (auto& line : line_) line.resize(length);
}

template <class Params, EffectKind Kind>
void ModulatedDelayProcessor<Params, Kind>::clear() {
    for (auto& line : line_) std::ranges::fill(line, 0.f);
    write_ = 0;
    lfo_phase_ = 0;
}

template <class Params, EffectKind Kind>
void ModulatedDelayProcessor<Params, Kind>::process(float* stereo, int frames) {
    const Params p = this->params_;
    const size_t length = line_[0].size();
    const double delay_frames = p.delay_ms * this->rate_ / 1000.0;
    const double depth = p.depth / 100;
    const double step = p.frequency_hz / this->rate_;
    const double phase_offset = (p.phase - 2) * 0.25;  // quarter cycles, -180..180 degrees
    const float wet = p.wet_dry_mix / 100, dry = 1 - wet, feedback = p.feedback / 100;
    for (int i = 0; i < frames; ++i) {
        for (int side = 0; side < 2; ++side) {
            double sweep = lfo(lfo_phase_ + (side ? phase_offset : 0), p.waveform);
            double delay = std::clamp(delay_frames * (1 + depth * sweep), 0.0, static_cast<double>(length - 2));
            double read = static_cast<double>(write_) + length - delay;
            size_t whole = static_cast<size_t>(read);
            float t = static_cast<float>(read - whole);
            float a = line_[side][whole % length], b = line_[side][(whole + 1) % length];
            float delayed = delay < 1 ? line_[side][(write_ + length - 1) % length] : a + (b - a) * t;
            float in = stereo[2 * i + side];
            line_[side][write_] = in + delayed * feedback;
            stereo[2 * i + side] = in * dry + delayed * wet;
        }
        if (++write_ == length) write_ = 0;
        lfo_phase_ += step;
        if (lfo_phase_ >= 1) lfo_phase_ -= 1;
    }
}

template class ModulatedDelayProcessor<ChorusParams, EffectKind::Chorus>;
template class ModulatedDelayProcessor<FlangerParams, EffectKind::Flanger>;

}  // namespace platform
