// What a stored sound-effect value means to the audio layer: one record per
// effect and strength, one per equaliser band, and the DSP-REVERB echo.
// Every record lies inside the audio layer's documented ranges, so the layer
// never refuses one and falls back to its defaults (audible even at strength
// 0): a constant field out of range takes that field's default, a field that
// scales with the strength is clamped. Pure; any thread.
#pragma once

#include <cstdint>
#include <variant>

#include "platform/audio/effects/effect_params.h"

inline constexpr int effect_count = 10;
inline constexpr int eq_band_count = 15;

// Effect 1 "L/R": balance steps for AudioEngine::set_pan, -15 left .. 15 right.
struct PanRecord {
    int32_t steps = 0;
};
// Effect 2 "变速": the factor of the stream's rate; 0 is the stream's own rate.
struct SpeedRecord {
    float factor = 0;
};
// Effect 10 "4D": no engine call.
struct NoEngineCall {};

using EffectRecord = std::variant<NoEngineCall, PanRecord, SpeedRecord, platform::ReverbParams, platform::EchoParams,
                                  platform::ChorusParams, platform::FlangerParams, platform::DistortionParams,
                                  platform::I3dl2ReverbParams, platform::BiquadParams>;

// Effect n (1..10) at stored value m: the slider value 0..30 for effects 1
// and 2 (15 the centre), the strength 0..100 for the others. Values outside
// those ranges are clamped; an unknown n has no engine call.
EffectRecord effect_record(int n, int32_t m);

// Band 1..15 at slider value 0..30 (clamped): gain 15 - value dB over 20
// semitones at the band's centre.
platform::ParamEqParams eq_band_record(int band, int32_t value);
int32_t eq_band_centre_hz(int band);  // 0 for an unknown band

// The DSP-REVERB button's echo: all wet, 25 ms left, 50 ms right, ping-pong.
platform::EchoParams dsp_reverb_record();

// The meter columns the balance leaves showing: centred both, panned right
// only the right one, panned left only the left one.
struct MeterLimits {
    int32_t show_left = 1;
    int32_t show_right = 1;
    bool operator==(const MeterLimits&) const = default;
};
MeterLimits meter_limits_for_pan(int32_t steps);
