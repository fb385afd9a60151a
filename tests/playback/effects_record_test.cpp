#include "playback/effects_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>
#include <sstream>
#include <type_traits>
#include <vector>

#include "platform/audio/effects/effect.h"

namespace platform {

namespace {

// One line per record: its kind, then its fields in order.
struct Describe {
    std::ostringstream out;
    void operator()(NoEngineCall) { out << "none"; }
    void operator()(PanRecord r) { out << "pan " << r.steps; }
    void operator()(SpeedRecord r) { out << "speed " << r.factor; }
    void operator()(const ReverbParams& r) {
        out << "reverb " << r.in_gain_db << ' ' << r.reverb_mix_db << ' ' << r.reverb_time_ms << ' '
            << r.high_freq_rt_ratio;
    }
    void operator()(const EchoParams& r) {
        out << "echo " << r.wet_dry_mix << ' ' << r.feedback << ' ' << r.left_delay_ms << ' ' << r.right_delay_ms << ' '
            << r.pan_delay;
    }
    void modulation(const char* kind, const ModulationParams& r) {
        out << kind << ' ' << r.wet_dry_mix << ' ' << r.depth << ' ' << r.feedback << ' ' << r.frequency_hz << ' '
            << r.waveform << ' ' << r.delay_ms << ' ' << r.phase;
    }
    void operator()(const ChorusParams& r) { modulation("chorus", r); }
    void operator()(const FlangerParams& r) { modulation("flanger", r); }
    void operator()(const DistortionParams& r) {
        out << "distortion " << r.gain_db << ' ' << r.edge << ' ' << r.post_eq_center_hz << ' '
            << r.post_eq_bandwidth_hz << ' ' << r.pre_lowpass_cutoff_hz;
    }
    void operator()(const I3dl2ReverbParams& r) {
        out << "i3dl2 " << r.room_mb << ' ' << r.room_hf_mb << ' ' << r.room_rolloff_factor << ' ' << r.decay_time_s
            << ' ' << r.decay_hf_ratio << ' ' << r.reflections_mb << ' ' << r.reflections_delay_s << ' ' << r.reverb_mb
            << ' ' << r.reverb_delay_s << ' ' << r.diffusion << ' ' << r.density << ' ' << r.hf_reference_hz;
    }
    void operator()(const BiquadParams& r) {
        out << "biquad " << r.filter << ' ' << r.center_hz << ' ' << r.gain_db << ' ' << r.bandwidth_octaves << ' '
            << r.q << ' ' << r.shelf_slope << ' ' << r.channel_mask;
    }
};

std::string describe(const EffectRecord& record) {
    Describe d;
    std::visit(d, record);
    return d.out.str();
}

bool is_valid(const EffectRecord& record) {
    return std::visit(
        [](const auto& r) {
            if constexpr (requires { r.is_valid(); })
                return r.is_valid();
            else
                return true;
        },
        record);
}

TEST(EffectRecord, EachEffectAtEachStrength) {
    struct Case {
        const char* rule;
        int n;
        int32_t m;
        const char* record;
    };
    const Case cases[] = {
        {"balance: slider 0 is right", 1, 0, "pan 15"},
        {"balance: one step left of right", 1, 1, "pan 14"},
        {"balance: the centre", 1, 15, "pan 0"},
        {"balance: slider 30 is left", 1, 30, "pan -15"},
        {"balance: beyond the slider is clamped", 1, 50, "pan -15"},
        {"balance: far beyond", 1, 100, "pan -15"},
        {"speed: slider 0 is 1.5 times", 2, 0, "speed 1.5"},
        {"speed: slider 1", 2, 1, "speed 1.46667"},
        {"speed: the centre is the stream's own rate", 2, 15, "speed 0"},
        {"speed: slider 30 is 1/1.5", 2, 30, "speed 0.666667"},
        {"speed: beyond the slider is clamped", 2, 50, "speed 0.666667"},
        {"speed: far beyond", 2, 100, "speed 0.666667"},
        {"reverb: none is silent, its time clamped", 3, 0, "reverb 0 -96 0.001 0.1"},
        {"reverb: 1", 3, 1, "reverb 0 0 10 0.1"},
        {"reverb: 50", 3, 50, "reverb 0 0 500 0.1"},
        {"reverb: 100", 3, 100, "reverb 0 0 1000 0.1"},
        {"echo: none is dry, feedback 1000 takes its default", 4, 0, "echo 0 50 500 400 1"},
        {"echo: 1", 4, 1, "echo 1 50 500 400 1"},
        {"echo: 50", 4, 50, "echo 50 50 500 400 1"},
        {"echo: 100", 4, 100, "echo 100 50 500 400 1"},
        {"chorus: none is dry, 100 Hz takes its default", 5, 0, "chorus 0 100 10 1.1 1 0 1"},
        {"chorus: 1", 5, 1, "chorus 1 100 10 1.1 1 1 1"},
        {"chorus: 50, the delay clamped to 20 ms", 5, 50, "chorus 50 100 10 1.1 1 20 1"},
        {"chorus: 100", 5, 100, "chorus 100 100 10 1.1 1 20 1"},
        {"flanger: none is dry, 100 Hz takes its default", 6, 0, "flanger 0 100 10 0.25 1 0 1"},
        {"flanger: 1", 6, 1, "flanger 1 100 10 0.25 1 1 1"},
        {"flanger: 50, the delay clamped to 4 ms", 6, 50, "flanger 50 100 10 0.25 1 4 1"},
        {"flanger: 100", 6, 100, "flanger 100 100 10 0.25 1 4 1"},
        {"distortion: constants out of range take defaults", 7, 0, "distortion 0 15 2400 100 8000"},
        {"distortion: 1", 7, 1, "distortion 0 15 2400 100 8000"},
        {"distortion: 50", 7, 50, "distortion 0 15 2400 100 8000"},
        {"distortion: 100", 7, 100, "distortion 0 15 2400 100 8000"},
        {"i3dl2: room levels clamped to 0", 8, 0, "i3dl2 0 0 10 2 0.1 1000 0 0 0 100 100 200"},
        {"i3dl2: 1", 8, 1, "i3dl2 0 0 10 2 0.1 1000 0 100 0 100 100 200"},
        {"i3dl2: 50, the reverb clamped to 2000", 8, 50, "i3dl2 0 0 10 2 0.1 1000 0 2000 0 100 100 200"},
        {"i3dl2: 100", 8, 100, "i3dl2 0 0 10 2 0.1 1000 0 2000 0 100 100 200"},
        {"biquad: no q, the default octave", 9, 0, "biquad 0 200 0 1 0 1 0"},
        {"biquad: 1", 9, 1, "biquad 0 200 0 0 1 1 0"},
        {"biquad: 50", 9, 50, "biquad 0 200 0 0 50 1 0"},
        {"biquad: 100", 9, 100, "biquad 0 200 0 0 100 1 0"},
        {"4D: no engine call", 10, 0, "none"},
        {"4D: 1", 10, 1, "none"},
        {"4D: 50", 10, 50, "none"},
        {"4D: 100", 10, 100, "none"},
        {"unknown effect", 11, 50, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(describe(effect_record(c.n, c.m)), c.record);
    }
}

TEST(EffectRecord, NoStrengthGivesARecordTheAudioLayerRefuses) {
    for (int n = 1; n <= effect_count; ++n)
        for (int32_t m = -5; m <= 105; ++m) EXPECT_TRUE(is_valid(effect_record(n, m))) << n << " at " << m;
    for (int b = 1; b <= eq_band_count; ++b)
        for (int32_t v = -1; v <= 31; ++v) EXPECT_TRUE(eq_band_record(b, v).is_valid()) << b << " at " << v;
    EXPECT_TRUE(dsp_reverb_record().is_valid());
}

TEST(EqBandRecord, GainIsFifteenLessTheSliderAtTheBandsCentre) {
    struct Case {
        const char* rule;
        int band;
        int32_t value;
        float centre_hz, gain_db;
    };
    const Case cases[] = {
        {"band 1 at 0 lifts 80 Hz by 15 dB", 1, 0, 80, 15},
        {"band 4 is labelled 125 but centred at 120 Hz", 4, 15, 120, 0},
        {"band 15 at 30 cuts 16 kHz by 15 dB", 15, 30, 16000, -15},
        {"a value past the slider is clamped", 11, 40, 1000, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const ParamEqParams record = eq_band_record(c.band, c.value);
        EXPECT_EQ(record.center_hz, c.centre_hz);
        EXPECT_EQ(record.bandwidth_semitones, 20);
        EXPECT_EQ(record.gain_db, c.gain_db);
    }
}

TEST(MeterLimits, TheBalanceHidesTheFarColumn) {
    EXPECT_EQ(meter_limits_for_pan(0), (MeterLimits{1, 1}));
    EXPECT_EQ(meter_limits_for_pan(1), (MeterLimits{0, 1}));
    EXPECT_EQ(meter_limits_for_pan(15), (MeterLimits{0, 1}));
    EXPECT_EQ(meter_limits_for_pan(-1), (MeterLimits{1, 0}));
}

// The audio layer's effect for a record, in the order of EffectParams.
std::unique_ptr<Effect> effect_for(const EffectParams& params) {
    constexpr EffectKind kinds[] = {EffectKind::ParamEq,     EffectKind::Reverb,  EffectKind::Echo,
                                    EffectKind::Chorus,      EffectKind::Flanger, EffectKind::Distortion,
                                    EffectKind::I3dl2Reverb, EffectKind::Biquad};
    static_assert(std::size(kinds) == std::variant_size_v<EffectParams>);
    return make_effect(kinds[params.index()]);
}

// A second of a loud 440 Hz tone through the record's effect at `stream_rate`:
// every sample a finite number.
bool sound_stays_finite(const EffectParams& params, int stream_rate) {
    auto effect = effect_for(params);
    effect->prepare(stream_rate, 1024);
    if (!effect->set_params(params)) return false;
    std::vector<float> block(2 * 1024);
    for (int at = 0; at < stream_rate; at += 1024) {
        for (int i = 0; i < 1024; ++i)
            block[2 * i] = block[2 * i + 1] =
                0.9f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * (at + i) / stream_rate));
        effect->process(block.data(), 1024);
        for (float v : block)
            if (!std::isfinite(v)) return false;
    }
    return true;
}

// Pan and speed are numbers for the engine; the others run through their effect.
bool record_sounds_finite(const EffectRecord& record, int stream_rate) {
    return std::visit(
        [stream_rate](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, PanRecord>)
                return true;
            else if constexpr (std::is_same_v<R, SpeedRecord>)
                return std::isfinite(r.factor);
            else if constexpr (std::is_same_v<R, NoEngineCall>)
                return true;
            else
                return sound_stays_finite(EffectParams{r}, stream_rate);
        },
        record);
}

TEST(EffectRecord, EveryEffectAtEveryStrengthSoundsFinite) {
    for (int n = 1; n <= effect_count; ++n)
        for (int32_t m : {-5, 0, 1, 15, 29, 30, 50, 99, 100, 105})
            for (int stream_rate : {8000, 44100, 96000})
                EXPECT_TRUE(record_sounds_finite(effect_record(n, m), stream_rate))
                    << "effect " << n << " at " << m << ", " << stream_rate << " Hz";
    for (int b = 1; b <= eq_band_count; ++b)
        for (int32_t v : {-1, 0, 15, 30, 31})
            EXPECT_TRUE(sound_stays_finite(eq_band_record(b, v), 44100)) << "band " << b << " at " << v;
    EXPECT_TRUE(sound_stays_finite(dsp_reverb_record(), 44100));
}

}  // namespace

}  // namespace platform
