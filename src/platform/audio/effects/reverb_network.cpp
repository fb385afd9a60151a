#include "platform/audio/effects/reverb_network.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
// Mutually prime lengths at 44.1 kHz; the right side is spread a little.
constexpr int comb_lengths[4] = {1116, 1188, 1277, 1356};
constexpr int allpass_lengths[2] = {556, 441};
constexpr int stereo_spread = 23;
}  // namespace

void ReverbNetwork::size_for(int rate) {
    rate_ = rate;
    const auto length = [&](int frames_at_44100, int side) {
        return static_cast<size_t>((frames_at_44100 + side * stereo_spread) * rate / 44100) + 1;
    };
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) combs_[side][i].line.resize(length(comb_lengths[i], side));
        for (int i = 0; i < 2; ++i) allpasses_[side][i].line.resize(length(allpass_lengths[i], side));
    }
}

void ReverbNetwork::clear() {
    for (auto& side : combs_) {
        for (auto& comb : side) {
            std::ranges::fill(comb.line, 0.f);
            comb.at = 0;
            comb.memory = 0;
        }
    }
    for (auto& side : allpasses_) {
        for (auto& pass : side) {
            std::ranges::fill(pass.line, 0.f);
            pass.at = 0;
        }
    }
}

void ReverbNetwork::set_decay(double rt60_s, double hf_ratio) {
    rt60_s = std::max(rt60_s, 1e-6);
    hf_ratio = std::clamp(hf_ratio, 0.001, 1.0);
    for (auto& side : combs_) {
        for (auto& comb : side) {
            double delay_s = static_cast<double>(comb.line.size()) / rate_;
            double gain = std::pow(10.0, -3 * delay_s / rt60_s);
            // A one-pole low-pass in the loop: unity at DC, (1 - d) / (1 + d) at
            // Nyquist, where the loop gain is the high frequencies' own. Their
            // ratio is taken in one power: for a very short decay both gains
            // underflow to 0, and 0 / 0 would be no number.
            double r = std::pow(10.0, -3 * delay_s / rt60_s * (1 / hf_ratio - 1));
            comb.gain = static_cast<float>(gain);
            comb.damp = static_cast<float>((1 - r) / (1 + r));
        }
    }
}

float ReverbNetwork::run_side(int side, float in) {
    float out = 0;
    for (auto& comb : combs_[side]) {
        float y = comb.line[comb.at];
        comb.memory = y * (1 - comb.damp) + comb.memory * comb.damp;
        comb.line[comb.at] = in + comb.memory * comb.gain;
        if (++comb.at == comb.line.size()) comb.at = 0;
        out += y;
    }
    out *= 0.25f;
    for (auto& pass : allpasses_[side]) {
        float buffered = pass.line[pass.at];
        pass.line[pass.at] = out + buffered * 0.5f;
        if (++pass.at == pass.line.size()) pass.at = 0;
        out = buffered - out;
    }
    return out;
}

void ReverbNetwork::run(float left_in, float right_in, float& left_out, float& right_out) {
    left_out = run_side(0, left_in);
    right_out = run_side(1, right_in);
}

}  // namespace platform
