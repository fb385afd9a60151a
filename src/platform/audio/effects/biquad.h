// Second-order filters after the RBJ audio-EQ cookbook, shared by the
// parametric EQ band, the distortion's filters and the biquad effect.
#pragma once

#include "platform/audio/effects/effect.h"

namespace platform {

struct BiquadCoefficients {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    bool is_identity() const { return b0 == 1 && b1 == 0 && b2 == 0 && a1 == 0 && a2 == 0; }
};

struct BiquadShape {
    BiquadFilter filter = BiquadFilter::PeakingEq;
    double center_hz = 1000;
    double gain_db = 0;
    double bandwidth_octaves = 1;  // used when above 0, else q
    double q = 0.707;
    double shelf_slope = 1;
};

// The centre is kept below the Nyquist frequency of `rate`.
BiquadCoefficients design_biquad(const BiquadShape& shape, int rate);

// Transposed direct form II memory of one audio channel.
struct BiquadState {
    float z1 = 0, z2 = 0;
    float run(const BiquadCoefficients& c, float x) {
        float y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        return y;
    }
};

// An effect that is one filter on both sides: its record decides the
// coefficients, the filtering is shared.
template <class Params, EffectKind Kind>
class BiquadEffect : public EffectWith<Params, Kind> {
public:
    bool passes_through() const override { return coefficients_.is_identity() || (channel_mask() & 3) == 0; }
    void process(float* stereo, int frames) override {
        const BiquadCoefficients c = coefficients_;
        const int32_t mask = channel_mask();
        if (c.is_identity()) return;
        if ((mask & 3) == 3) {  // both sides in one pass: two independent chains run side by side
            for (int i = 0; i < frames; ++i) {
                stereo[2 * i] = state_[0].run(c, stereo[2 * i]);
                stereo[2 * i + 1] = state_[1].run(c, stereo[2 * i + 1]);
            }
            return;
        }
        for (int side = 0; side < 2; ++side) {
            if (!(mask & (1 << side))) continue;
            for (int i = 0; i < frames; ++i) stereo[2 * i + side] = state_[side].run(c, stereo[2 * i + side]);
        }
    }

protected:
    virtual BiquadCoefficients design() const = 0;
    virtual int32_t channel_mask() const { return -1; }

private:
    void clear() override { state_[0] = state_[1] = {}; }
    void params_changed() override { coefficients_ = design(); }
    BiquadCoefficients coefficients_;
    BiquadState state_[2];
};

class BiquadProcessor final : public BiquadEffect<BiquadParams, EffectKind::Biquad> {
protected:
    BiquadCoefficients design() const override;
    int32_t channel_mask() const override { return params_.channel_mask; }
};

}  // namespace platform
