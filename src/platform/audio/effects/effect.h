// One effect instance attached to one stream. It owns its per-stream state
// (delay lines, filter memory), sized in prepare() so process() never
// allocates, locks or logs. Called only under the audio system's lock.
#pragma once

#include <memory>

#include "platform/audio/effects/effect_params.h"

namespace platform {

class Effect {
public:
    virtual ~Effect() = default;
    virtual EffectKind kind() const = 0;
    // Starts afresh at the stream's own rate (effects run before the rate
    // change): nothing heard before is left in it.
    virtual void prepare(int rate, int max_frames) = 0;
    // Interleaved stereo frames, in place.
    virtual void process(float* stereo, int frames) = 0;
    // True while the record leaves the sound as it is: the chain then skips
    // process(), and prepares the effect afresh once this turns false.
    virtual bool passes_through() const { return false; }
    // False (and nothing changes) for a record of another kind or out of range.
    virtual bool set_params(const EffectParams& params) = 0;
    virtual EffectParams params() const = 0;
};

// A new effect holding its kind's default record; null for an unknown kind.
std::unique_ptr<Effect> make_effect(EffectKind kind);

// The shared bookkeeping of every effect: its record, validated on the way
// in, and starting afresh.
template <class Params, EffectKind Kind>
class EffectWith : public Effect {
public:
    EffectKind kind() const override { return Kind; }
    void prepare(int rate, int) final {
        rate_ = rate;
        size_buffers();
        clear();
        params_changed();
    }
    bool set_params(const EffectParams& params) override {
        auto* p = std::get_if<Params>(&params);
        if (!p || !p->is_valid()) return false;
        params_ = *p;
        params_changed();
        return true;
    }
    EffectParams params() const override { return params_; }

protected:
    // Sizes the delay lines for rate_; allocates only when the size changes.
    virtual void size_buffers() {}
    // Forgets every sample heard: filter memory, delay lines, write
    // positions, oscillator phases.
    virtual void clear() = 0;
    // Recomputes derived coefficients; runs outside process().
    virtual void params_changed() {}
    Params params_{};
    int rate_ = 44100;
};

}  // namespace platform
