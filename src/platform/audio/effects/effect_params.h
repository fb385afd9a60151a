// Parameter records of the per-channel effects, in the units and ranges the
// classic DirectX 8 effects define them. A record outside its range is refused
// whole by AudioSystem::set_effect_params (no clamping), so a caller that wants
// a softer rule clamps with the limits below first. Plain data; any thread.
#pragma once

#include <cstdint>
#include <variant>

namespace platform {

// Kind codes keep the numbers the program passes when it attaches an effect.
enum class EffectKind : int32_t {
    Chorus = 0,
    Distortion = 2,
    Echo = 3,
    Flanger = 4,
    I3dl2Reverb = 6,
    ParamEq = 7,
    Reverb = 8,
    Biquad = 0x10013,
};

constexpr bool in_range(float v, float lo, float hi) { return v >= lo && v <= hi; }  // false for NaN
constexpr bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

struct ParamEqParams {
    static constexpr float min_center_hz = 80, max_center_hz = 16000;
    static constexpr float min_bandwidth_semitones = 1, max_bandwidth_semitones = 36;
    static constexpr float min_gain_db = -15, max_gain_db = 15;
    float center_hz = 8000;
    float bandwidth_semitones = 12;
    float gain_db = 0;
    constexpr bool is_valid() const {
        return in_range(center_hz, min_center_hz, max_center_hz) &&
               in_range(bandwidth_semitones, min_bandwidth_semitones, max_bandwidth_semitones) &&
               in_range(gain_db, min_gain_db, max_gain_db);
    }
};

struct ReverbParams {
    static constexpr float min_mix_db = -96;
    float in_gain_db = 0;               // -96 .. 0
    float reverb_mix_db = 0;            // -96 .. 0; 0 = all reverb, -96 = none
    float reverb_time_ms = 1000;        // 0.001 .. 3000
    float high_freq_rt_ratio = 0.001f;  // 0.001 .. 0.999
    constexpr bool is_valid() const {
        return in_range(in_gain_db, -96.f, 0.f) && in_range(reverb_mix_db, min_mix_db, 0.f) &&
               in_range(reverb_time_ms, 0.001f, 3000.f) && in_range(high_freq_rt_ratio, 0.001f, 0.999f);
    }
};

struct EchoParams {
    float wet_dry_mix = 50;      // 0 .. 100 percent wet
    float feedback = 50;         // 0 .. 100 percent
    float left_delay_ms = 500;   // 1 .. 2000
    float right_delay_ms = 500;  // 1 .. 2000
    int32_t pan_delay = 0;       // 1 swaps the channels on every repeat
    constexpr bool is_valid() const {
        return in_range(wet_dry_mix, 0.f, 100.f) && in_range(feedback, 0.f, 100.f) &&
               in_range(left_delay_ms, 1.f, 2000.f) && in_range(right_delay_ms, 1.f, 2000.f) &&
               in_range(pan_delay, 0, 1);
    }
};

// Chorus and flanger share one record; only the limits of the delay differ.
// phase: 0 -180, 1 -90, 2 0, 3 90, 4 180 degrees between left and right.
struct ModulationParams {
    float wet_dry_mix = 50;     // 0 .. 100
    float depth = 10;           // 0 .. 100 percent of the delay
    float feedback = 25;        // -99 .. 99
    float frequency_hz = 1.1f;  // 0 .. 10
    int32_t waveform = 1;       // 0 triangle, 1 sine
    float delay_ms = 16;        // 0 .. max_delay_ms
    int32_t phase = 3;          // 0 .. 4
    constexpr bool is_valid(float max_delay_ms) const {
        return in_range(wet_dry_mix, 0.f, 100.f) && in_range(depth, 0.f, 100.f) && in_range(feedback, -99.f, 99.f) &&
               in_range(frequency_hz, 0.f, 10.f) && in_range(waveform, 0, 1) && in_range(delay_ms, 0.f, max_delay_ms) &&
               in_range(phase, 0, 4);
    }
};

struct ChorusParams : ModulationParams {
    static constexpr float max_delay_ms = 20;
    constexpr bool is_valid() const { return ModulationParams::is_valid(max_delay_ms); }
};

struct FlangerParams : ModulationParams {
    static constexpr float max_delay_ms = 4;
    constexpr FlangerParams() : ModulationParams{50, 100, -50, 0.25f, 1, 2, 2} {}
    constexpr bool is_valid() const { return ModulationParams::is_valid(max_delay_ms); }
};

struct DistortionParams {
    float gain_db = -18;                 // -60 .. 0
    float edge = 15;                     // 0 .. 100 percent
    float post_eq_center_hz = 2400;      // 100 .. 8000
    float post_eq_bandwidth_hz = 2400;   // 100 .. 8000
    float pre_lowpass_cutoff_hz = 8000;  // 100 .. 8000
    constexpr bool is_valid() const {
        return in_range(gain_db, -60.f, 0.f) && in_range(edge, 0.f, 100.f) &&
               in_range(post_eq_center_hz, 100.f, 8000.f) && in_range(post_eq_bandwidth_hz, 100.f, 8000.f) &&
               in_range(pre_lowpass_cutoff_hz, 100.f, 8000.f);
    }
};

// Levels in millibels, times in seconds.
struct I3dl2ReverbParams {
    int32_t room_mb = -1000;             // -10000 .. 0
    int32_t room_hf_mb = -100;           // -10000 .. 0
    float room_rolloff_factor = 0;       // 0 .. 10
    float decay_time_s = 1.49f;          // 0.1 .. 20
    float decay_hf_ratio = 0.83f;        // 0.1 .. 2
    int32_t reflections_mb = -2602;      // -10000 .. 1000
    float reflections_delay_s = 0.007f;  // 0 .. 0.3
    int32_t reverb_mb = 200;             // -10000 .. 2000
    float reverb_delay_s = 0.011f;       // 0 .. 0.1
    float diffusion = 100;               // 0 .. 100 percent
    float density = 100;                 // 0 .. 100 percent
    float hf_reference_hz = 5000;        // 20 .. 20000
    constexpr bool is_valid() const {
        return in_range(room_mb, -10000, 0) && in_range(room_hf_mb, -10000, 0) &&
               in_range(room_rolloff_factor, 0.f, 10.f) && in_range(decay_time_s, 0.1f, 20.f) &&
               in_range(decay_hf_ratio, 0.1f, 2.f) && in_range(reflections_mb, -10000, 1000) &&
               in_range(reflections_delay_s, 0.f, 0.3f) && in_range(reverb_mb, -10000, 2000) &&
               in_range(reverb_delay_s, 0.f, 0.1f) && in_range(diffusion, 0.f, 100.f) &&
               in_range(density, 0.f, 100.f) && in_range(hf_reference_hz, 20.f, 20000.f);
    }
};

enum class BiquadFilter : int32_t {
    LowPass = 0,
    HighPass,
    BandPass,
    BandPassQ,
    Notch,
    AllPass,
    PeakingEq,
    LowShelf,
    HighShelf,
};

// The add-on filter's record: a filter type first, then the shape. Bandwidth
// in octaves takes precedence over q when it is non-zero; shelf slope only
// shapes the shelves. channel_mask -1 filters every channel, bit n channel n.
struct BiquadParams {
    int32_t filter = 0;           // a BiquadFilter value
    float center_hz = 200;        // above 0, below half the stream's rate
    float gain_db = 0;            // -60 .. 60, peaking and shelves
    float bandwidth_octaves = 1;  // 0 .. 10
    float q = 0;                  // 0 .. 100
    float shelf_slope = 0;        // 0 .. 10
    int32_t channel_mask = -1;
    constexpr bool is_valid() const {
        return in_range(filter, 0, 8) && in_range(center_hz, 1.f, 96000.f) && in_range(gain_db, -60.f, 60.f) &&
               in_range(bandwidth_octaves, 0.f, 10.f) && in_range(q, 0.f, 100.f) && in_range(shelf_slope, 0.f, 10.f) &&
               (bandwidth_octaves > 0 || q > 0 || filter >= 7);
    }
};

using EffectParams = std::variant<ParamEqParams, ReverbParams, EchoParams, ChorusParams, FlangerParams,
                                  DistortionParams, I3dl2ReverbParams, BiquadParams>;

}  // namespace platform
