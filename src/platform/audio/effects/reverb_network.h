// The late reverberation shared by the reverb effects: four damped feedback
// combs and two allpasses per side, their loop gains set from a decay time
// (RT60) and a high-frequency decay ratio.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

class ReverbNetwork {
public:
    // Sizes the lines for `rate`; allocates only when their sizes change.
    // Set the decay again afterwards.
    void size_for(int rate);
    // Forgets every sample heard.
    void clear();
    // hf_ratio: how much faster high frequencies die (the HF decay time over the decay time).
    void set_decay(double rt60_s, double hf_ratio);
    // One input sample per side in, the reverberated pair out.
    void run(float left_in, float right_in, float& left_out, float& right_out);

private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float gain = 0, damp = 0, memory = 0;
    };
    struct Allpass {
        std::vector<float> line;
        size_t at = 0;
    };
    float run_side(int side, float in);

    int rate_ = 44100;
    std::array<std::array<Comb, 4>, 2> combs_;
    std::array<std::array<Allpass, 2>, 2> allpasses_;
};

}  // namespace platform
