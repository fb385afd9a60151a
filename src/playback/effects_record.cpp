#include "playback/effects_record.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr std::array<int32_t, eq_band_count + 1> band_centres_hz{0,   80,  90,  100,  120,  250,  300,  400,
                                                                 500, 600, 800, 1000, 2000, 4000, 8000, 16000};

float scaled(int32_t m, float factor, float low, float high) {
    return std::clamp(static_cast<float>(m) * factor, low, high);
}

platform::ReverbParams reverb_record(int32_t m) {
    platform::ReverbParams record;
    record.in_gain_db = 0;
    record.reverb_mix_db = m == 0 ? -96.f : 0.f;
    record.reverb_time_ms = scaled(m, 10, 0.001f, 3000);
    record.high_freq_rt_ratio = 0.1f;
    return record;
}

platform::EchoParams echo_record(int32_t m) {
    platform::EchoParams record;  // the feedback of 1000 is out of range: the default 50 stays
    record.wet_dry_mix = static_cast<float>(m);
    record.left_delay_ms = 500;
    record.right_delay_ms = 400;
    record.pan_delay = 1;
    return record;
}

// Chorus and flanger: a frequency of 100 Hz is out of range, so each keeps
// its default rate; the delay follows the strength up to the kind's limit.
template <class Record>
Record modulation_record(int32_t m) {
    Record record;
    record.wet_dry_mix = static_cast<float>(m);
    record.depth = 100;
    record.feedback = 10;
    record.waveform = 1;
    record.delay_ms = scaled(m, 1, 0, Record::max_delay_ms);
    record.phase = 1;
    return record;
}

platform::DistortionParams distortion_record(int32_t m) {
    platform::DistortionParams record;  // edge, centre and cut-off are out of range: their defaults stay
    record.gain_db = 0;
    record.post_eq_bandwidth_hz = scaled(m, 1, 100, 8000);
    return record;
}

platform::I3dl2ReverbParams i3dl2_record(int32_t m) {
    platform::I3dl2ReverbParams record;
    record.room_mb = static_cast<int32_t>(scaled(m, 100, -10000, 0));
    record.room_hf_mb = static_cast<int32_t>(scaled(m, 100, -10000, 0));
    record.room_rolloff_factor = 10;
    record.decay_time_s = 2;
    record.decay_hf_ratio = 0.1f;
    record.reflections_mb = 1000;
    record.reflections_delay_s = 0;
    record.reverb_mb = static_cast<int32_t>(scaled(m, 100, -10000, 2000));
    record.reverb_delay_s = 0;
    record.diffusion = 100;
    record.density = 100;
    record.hf_reference_hz = 200;
    return record;
}

platform::BiquadParams biquad_record(int32_t m) {
    platform::BiquadParams record;  // a float 1.0 is no filter type: the default type stays
    record.center_hz = 200;
    record.gain_db = 0;
    record.q = scaled(m, 1, 0, 100);
    // Without a q the shape needs a bandwidth: the default octave stands in.
    record.bandwidth_octaves = record.q > 0 ? 0.f : 1.f;
    record.shelf_slope = 1;
    record.channel_mask = 0;
    return record;
}

}  // namespace

EffectRecord effect_record(int n, int32_t m) {
    if (n == 1 || n == 2) {
        const int32_t w = 15 - std::clamp(m, 0, 30);
        if (n == 1) return PanRecord{w};
        if (w == 0) return SpeedRecord{0};
        const float step = static_cast<float>(std::abs(w)) / 30;
        return SpeedRecord{w > 0 ? 1 + step : 1 / (1 + step)};
    }
    m = std::clamp(m, 0, 100);
    switch (n) {
        case 3:
            return reverb_record(m);
        case 4:
            return echo_record(m);
        case 5:
            return modulation_record<platform::ChorusParams>(m);
        case 6:
            return modulation_record<platform::FlangerParams>(m);
        case 7:
            return distortion_record(m);
        case 8:
            return i3dl2_record(m);
        case 9:
            return biquad_record(m);
        default:
            return NoEngineCall{};
    }
}

int32_t eq_band_centre_hz(int band) { return band >= 1 && band <= eq_band_count ? band_centres_hz[band] : 0; }

platform::ParamEqParams eq_band_record(int band, int32_t value) {
    platform::ParamEqParams record;
    record.center_hz = static_cast<float>(eq_band_centre_hz(band));
    record.bandwidth_semitones = 20;
    record.gain_db = static_cast<float>(15 - std::clamp(value, 0, 30));
    return record;
}

platform::EchoParams dsp_reverb_record() { return platform::EchoParams{100, 10, 25, 50, 1}; }

MeterLimits meter_limits_for_pan(int32_t steps) {
    if (steps == 0) return {1, 1};
    return steps >= 1 ? MeterLimits{0, 1} : MeterLimits{1, 0};
}
