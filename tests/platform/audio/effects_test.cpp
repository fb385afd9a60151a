#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/effects/biquad.h"
#include "platform/audio/effects/effect.h"

namespace platform {

namespace {

constexpr int rate = 44100;

std::vector<float> sine(double hz, int frames, float amplitude = 0.25f) {
    std::vector<float> out(2 * frames);
    for (int i = 0; i < frames; ++i)
        out[2 * i] = out[2 * i + 1] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
    return out;
}

double rms(const std::vector<float>& stereo, int side, int from_frame) {
    double sum = 0;
    int n = 0;
    for (size_t i = 2 * from_frame + side; i < stereo.size(); i += 2, ++n) sum += stereo[i] * stereo[i];
    return std::sqrt(sum / n);
}

// Runs a signal through a fresh effect in blocks of 1024 frames.
std::vector<float> run(EffectKind kind, const EffectParams& params, std::vector<float> signal) {
    auto effect = make_effect(kind);
    effect->prepare(rate, 1024);
    EXPECT_TRUE(effect->set_params(params));
    int frames = static_cast<int>(signal.size() / 2);
    for (int at = 0; at < frames; at += 1024) effect->process(signal.data() + 2 * at, std::min(1024, frames - at));
    return signal;
}

double gain_db(EffectKind kind, const EffectParams& params, double hz) {
    auto in = sine(hz, rate / 2);
    auto out = run(kind, params, in);
    return 20 * std::log10(rms(out, 0, rate / 4) / rms(in, 0, rate / 4));
}

TEST(ParamEq, BandGainAppearsAtItsCentre) {
    EXPECT_NEAR(gain_db(EffectKind::ParamEq, ParamEqParams{1000, 12, 12}, 1000), 12, 0.1);
    EXPECT_NEAR(gain_db(EffectKind::ParamEq, ParamEqParams{1000, 20, -15}, 1000), -15, 0.1);
    EXPECT_NEAR(gain_db(EffectKind::ParamEq, ParamEqParams{1000, 12, 12}, 8000), 0, 0.5) << "far from the band";
    // Above a third of the rate the centre moves down to it.
    EXPECT_NEAR(gain_db(EffectKind::ParamEq, ParamEqParams{16000, 12, 15}, 14700), 15, 0.1);
}

TEST(ParamEq, ZeroGainIsIdentity) {
    auto in = sine(440, 4096);
    EXPECT_EQ(run(EffectKind::ParamEq, ParamEqParams{1000, 12, 0}, in), in);
}

TEST(Echo, RepeatsAppearAtTheDelaysWithTheWetShare) {
    std::vector<float> impulse(2 * rate, 0.f);
    impulse[0] = impulse[1] = 1;
    auto out = run(EffectKind::Echo, EchoParams{40, 50, 500, 400, 0}, impulse);
    EXPECT_FLOAT_EQ(out[0], 0.6f) << "dry share";
    EXPECT_FLOAT_EQ(out[2 * 22050], 0.4f) << "left repeat at 500 ms";
    EXPECT_FLOAT_EQ(out[2 * 17640 + 1], 0.4f) << "right repeat at 400 ms";
    EXPECT_FLOAT_EQ(out[2 * 35280 + 1], 0.2f) << "second right repeat, fed back at 50 %";
}

TEST(Echo, PanDelayCrossesTheRepeats) {
    std::vector<float> impulse(2 * rate, 0.f);
    impulse[0] = 1;  // left only
    auto out = run(EffectKind::Echo, EchoParams{100, 50, 100, 100, 1}, impulse);
    EXPECT_FLOAT_EQ(out[2 * 4410], 1.f);
    EXPECT_FLOAT_EQ(out[2 * 8820 + 1], 0.5f) << "the second repeat is on the right";
    EXPECT_FLOAT_EQ(out[2 * 8820], 0.f);
}

TEST(ModulatedDelay, DryOnlyIsBitIdenticalAndWetChangesTheSignal) {
    auto in = sine(440, 8192);
    ChorusParams dry_chorus;
    dry_chorus.wet_dry_mix = 0;
    EXPECT_EQ(run(EffectKind::Chorus, dry_chorus, in), in);
    FlangerParams flanger;
    auto out = run(EffectKind::Flanger, flanger, in);
    EXPECT_NE(out, in);
    ChorusParams chorus;
    chorus.wet_dry_mix = 100;
    auto wet = run(EffectKind::Chorus, chorus, in);
    EXPECT_NEAR(rms(wet, 0, 4096), rms(in, 0, 4096), 0.1) << "a delayed copy, not silence or noise";
}

TEST(Reverb, SilentMixLeavesTheDrySignal) {
    auto in = sine(440, 8192);
    auto out = run(EffectKind::Reverb, ReverbParams{0, -96, 1000, 0.5f}, in);
    for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i], 2e-4);
}

// At these records an effect leaves the sound as it is, bit for bit, and
// says so (the chain then skips it); at the sounding ones it does not.
TEST(EffectParams, NeutralRecordsPassTheSoundThroughUnchanged) {
    ChorusParams dry_chorus;
    dry_chorus.wet_dry_mix = 0;
    FlangerParams dry_flanger;
    dry_flanger.wet_dry_mix = 0;
    BiquadParams no_side;
    no_side.channel_mask = 0;
    const struct {
        EffectKind kind;
        EffectParams neutral, sounding;
    } cases[] = {
        {EffectKind::ParamEq, ParamEqParams{1000, 12, 0}, ParamEqParams{1000, 12, 3}},
        {EffectKind::Reverb, ReverbParams{0, -96, 1000, 0.5f}, ReverbParams{0, -95, 1000, 0.5f}},
        {EffectKind::Echo, EchoParams{0, 50, 500, 400, 1}, EchoParams{1, 50, 500, 400, 1}},
        {EffectKind::Chorus, dry_chorus, ChorusParams{}},
        {EffectKind::Flanger, dry_flanger, FlangerParams{}},
        {EffectKind::Biquad, no_side, BiquadParams{}},
    };
    const auto in = sine(440, 8192);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto effect = make_effect(c.kind);
        effect->prepare(rate, 1024);
        ASSERT_TRUE(effect->set_params(c.neutral));
        EXPECT_TRUE(effect->passes_through());
        EXPECT_EQ(run(c.kind, c.neutral, in), in);
        ASSERT_TRUE(effect->set_params(c.sounding));
        EXPECT_FALSE(effect->passes_through());
        EXPECT_NE(run(c.kind, c.sounding, in), in);
    }
    EXPECT_FALSE(make_effect(EffectKind::Distortion)->passes_through());
    EXPECT_FALSE(make_effect(EffectKind::I3dl2Reverb)->passes_through());
}

TEST(Reverb, TailDecaysWithTheReverbTime) {
    std::vector<float> impulse(3 * rate, 0.f);
    impulse[0] = impulse[1] = 1;
    auto energy = [&](const std::vector<float>& s, double from_s, double to_s) {
        double sum = 0;
        for (int i = static_cast<int>(from_s * rate); i < static_cast<int>(to_s * rate); ++i)
            sum += s[2 * i] * s[2 * i];
        return sum;
    };
    auto short_tail = run(EffectKind::Reverb, ReverbParams{0, 0, 300, 0.999f}, impulse);
    auto long_tail = run(EffectKind::Reverb, ReverbParams{0, 0, 2000, 0.999f}, impulse);
    // 60 dB per reverb time: after 0.6 s the short tail is down by about 120 dB, the long one by 18.
    double short_drop = 10 * std::log10(energy(short_tail, 0.6, 0.7) / energy(short_tail, 0.05, 0.15));
    double long_drop = 10 * std::log10(energy(long_tail, 0.6, 0.7) / energy(long_tail, 0.05, 0.15));
    EXPECT_LT(short_drop, -80);
    EXPECT_NEAR(long_drop, -16.5, 5);
}

TEST(Distortion, ClipsAndShapesTheSignal) {
    auto in = sine(1000, 8192, 0.9f);
    auto out = run(EffectKind::Distortion, DistortionParams{0, 100, 1000, 2000, 8000}, in);
    EXPECT_NE(out, in);
    for (float v : out) ASSERT_LE(std::fabs(v), 1.5f);
}

TEST(I3dl2Reverb, AddsReflectionsAfterTheirDelay) {
    std::vector<float> impulse(rate, 0.f);
    impulse[0] = impulse[1] = 1;
    I3dl2ReverbParams p;
    p.room_mb = 0, p.reflections_mb = 0, p.reflections_delay_s = 0.01f;
    auto out = run(EffectKind::I3dl2Reverb, p, impulse);
    EXPECT_FLOAT_EQ(out[0], 1.f);
    EXPECT_FLOAT_EQ(out[2 * 441], 1.f) << "0 mB reflections at 10 ms";
}

TEST(Biquad, LowPassKeepsTheLowsAndCutsTheHighs) {
    BiquadParams low{.filter = 0, .center_hz = 500, .gain_db = 0, .bandwidth_octaves = 0, .q = 0.707f};
    EXPECT_NEAR(gain_db(EffectKind::Biquad, low, 100), 0, 0.3);
    EXPECT_LT(gain_db(EffectKind::Biquad, low, 8000), -40);
}

TEST(EffectParams, RecordsOutOfRangeAreRefusedWhole) {
    struct Case {
        const char* rule;
        EffectKind kind;
        EffectParams params;
    };
    ChorusParams slow_chorus;
    slow_chorus.frequency_hz = 100;
    FlangerParams long_flanger;
    long_flanger.delay_ms = 5;
    I3dl2ReverbParams loud_room;
    loud_room.room_mb = 100;
    const Case cases[] = {
        {"eq gain above 15 dB", EffectKind::ParamEq, ParamEqParams{1000, 12, 16}},
        {"eq centre below 80 Hz", EffectKind::ParamEq, ParamEqParams{20, 12, 0}},
        {"reverb time 0", EffectKind::Reverb, ReverbParams{0, 0, 0, 0.1f}},
        {"echo feedback 1000", EffectKind::Echo, EchoParams{50, 1000, 500, 400, 1}},
        {"chorus at 100 Hz", EffectKind::Chorus, slow_chorus},
        {"flanger delay beyond 4 ms", EffectKind::Flanger, long_flanger},
        {"distortion edge below 0", EffectKind::Distortion, DistortionParams{0, -10, 2400, 2400, 8000}},
        {"room above 0 mB", EffectKind::I3dl2Reverb, loud_room},
        {"biquad filter type 1.0f as bits", EffectKind::Biquad, BiquadParams{.filter = 0x3F800000}},
        {"not a number", EffectKind::ParamEq, ParamEqParams{NAN, 12, 0}},
        {"record of another kind", EffectKind::Echo, ReverbParams{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto effect = make_effect(c.kind);
        auto before = effect->params();
        EXPECT_FALSE(effect->set_params(c.params));
        EXPECT_EQ(effect->params().index(), before.index());
    }
}

// Every field of a record at either end of its range with the others at their
// defaults, then every field at its low end at once and at its high end at once.
struct Extreme {
    std::string name;
    EffectKind kind;
    EffectParams params;
};

template <class Record>
class Ends {
public:
    Ends(std::string kind_name, EffectKind kind, Record base = {})
        : kind_name_(std::move(kind_name)), kind_(kind), base_(base), all_low_(base), all_high_(base) {}
    template <class Base, class T>
    Ends& field(const char* name, T Base::*member, T low, T high) {
        Record record = base_;
        record.*member = low;
        add(std::string(name) + " low", record);
        record.*member = high;
        add(std::string(name) + " high", record);
        all_low_.*member = low;
        all_high_.*member = high;
        return *this;
    }
    std::vector<Extreme> cases() {
        add("all low", all_low_);
        add("all high", all_high_);
        return cases_;
    }

private:
    void add(const std::string& name, const Record& record) {
        cases_.push_back({kind_name_ + ": " + name, kind_, record});
    }
    std::string kind_name_;
    EffectKind kind_;
    Record base_, all_low_, all_high_;
    std::vector<Extreme> cases_;
};

std::vector<Extreme> every_field_at_either_end() {
    std::vector<std::vector<Extreme>> groups = {
        Ends<ParamEqParams>("eq", EffectKind::ParamEq)
            .field("centre", &ParamEqParams::center_hz, 80.f, 16000.f)
            .field("bandwidth", &ParamEqParams::bandwidth_semitones, 1.f, 36.f)
            .field("gain", &ParamEqParams::gain_db, -15.f, 15.f)
            .cases(),
        Ends<ReverbParams>("reverb", EffectKind::Reverb)
            .field("in gain", &ReverbParams::in_gain_db, -96.f, 0.f)
            .field("mix", &ReverbParams::reverb_mix_db, -96.f, 0.f)
            .field("time", &ReverbParams::reverb_time_ms, 0.001f, 3000.f)
            .field("hf ratio", &ReverbParams::high_freq_rt_ratio, 0.001f, 0.999f)
            .cases(),
        Ends<EchoParams>("echo", EffectKind::Echo)
            .field("mix", &EchoParams::wet_dry_mix, 0.f, 100.f)
            .field("feedback", &EchoParams::feedback, 0.f, 100.f)
            .field("left delay", &EchoParams::left_delay_ms, 1.f, 2000.f)
            .field("right delay", &EchoParams::right_delay_ms, 1.f, 2000.f)
            .field("pan delay", &EchoParams::pan_delay, 0, 1)
            .cases(),
        Ends<DistortionParams>("distortion", EffectKind::Distortion)
            .field("gain", &DistortionParams::gain_db, -60.f, 0.f)
            .field("edge", &DistortionParams::edge, 0.f, 100.f)
            .field("centre", &DistortionParams::post_eq_center_hz, 100.f, 8000.f)
            .field("bandwidth", &DistortionParams::post_eq_bandwidth_hz, 100.f, 8000.f)
            .field("cut-off", &DistortionParams::pre_lowpass_cutoff_hz, 100.f, 8000.f)
            .cases(),
        Ends<I3dl2ReverbParams>("i3dl2", EffectKind::I3dl2Reverb)
            .field("room", &I3dl2ReverbParams::room_mb, -10000, 0)
            .field("room hf", &I3dl2ReverbParams::room_hf_mb, -10000, 0)
            .field("rolloff", &I3dl2ReverbParams::room_rolloff_factor, 0.f, 10.f)
            .field("decay", &I3dl2ReverbParams::decay_time_s, 0.1f, 20.f)
            .field("decay hf", &I3dl2ReverbParams::decay_hf_ratio, 0.1f, 2.f)
            .field("reflections", &I3dl2ReverbParams::reflections_mb, -10000, 1000)
            .field("reflections delay", &I3dl2ReverbParams::reflections_delay_s, 0.f, 0.3f)
            .field("reverb", &I3dl2ReverbParams::reverb_mb, -10000, 2000)
            .field("reverb delay", &I3dl2ReverbParams::reverb_delay_s, 0.f, 0.1f)
            .field("diffusion", &I3dl2ReverbParams::diffusion, 0.f, 100.f)
            .field("density", &I3dl2ReverbParams::density, 0.f, 100.f)
            .field("hf reference", &I3dl2ReverbParams::hf_reference_hz, 20.f, 20000.f)
            .cases(),
    };
    auto modulation = [&groups]<class Record>(const char* name, EffectKind kind) {
        groups.push_back(Ends<Record>(name, kind)
                             .field("mix", &ModulationParams::wet_dry_mix, 0.f, 100.f)
                             .field("depth", &ModulationParams::depth, 0.f, 100.f)
                             .field("feedback", &ModulationParams::feedback, -99.f, 99.f)
                             .field("frequency", &ModulationParams::frequency_hz, 0.f, 10.f)
                             .field("waveform", &ModulationParams::waveform, 0, 1)
                             .field("delay", &ModulationParams::delay_ms, 0.f, Record::max_delay_ms)
                             .field("phase", &ModulationParams::phase, 0, 4)
                             .cases());
    };
    modulation.operator()<ChorusParams>("chorus", EffectKind::Chorus);
    modulation.operator()<FlangerParams>("flanger", EffectKind::Flanger);
    for (int32_t filter = 0; filter <= 8; ++filter) {
        BiquadParams base;
        base.filter = filter;
        groups.push_back(Ends<BiquadParams>("biquad " + std::to_string(filter), EffectKind::Biquad, base)
                             .field("centre", &BiquadParams::center_hz, 1.f, 96000.f)
                             .field("gain", &BiquadParams::gain_db, -60.f, 60.f)
                             .field("bandwidth", &BiquadParams::bandwidth_octaves, 0.f, 10.f)
                             .field("q", &BiquadParams::q, 0.f, 100.f)
                             .field("shelf slope", &BiquadParams::shelf_slope, 0.f, 10.f)
                             .cases());
    }
    std::vector<Extreme> all;
    for (auto& group : groups) all.insert(all.end(), group.begin(), group.end());
    return all;
}

// Two seconds of full-scale noise through a fresh effect at `stream_rate`.
bool sound_stays_finite(EffectKind kind, const EffectParams& params, int stream_rate) {
    auto effect = make_effect(kind);
    effect->prepare(stream_rate, 1024);
    if (!effect->set_params(params)) return true;  // refused: the effect never runs with it
    uint32_t seed = 1;
    std::vector<float> block(2 * 1024);
    for (int at = 0; at < 2 * stream_rate; at += 1024) {
        for (float& v : block) {
            seed = seed * 1664525 + 1013904223;
            v = static_cast<float>(seed >> 8) / (1 << 23) - 1;
        }
        effect->process(block.data(), 1024);
        for (float v : block)
            if (!std::isfinite(v)) return false;
    }
    return true;
}

TEST(EffectParams, EveryFieldAtEitherEndGivesFiniteSound) {
    int refused = 0;
    const std::vector<Extreme> cases = every_field_at_either_end();
    for (const Extreme& c : cases) {
        SCOPED_TRACE(c.name);
        if (!std::visit([](const auto& record) { return record.is_valid(); }, c.params)) ++refused;
        for (int stream_rate : {8000, 44100, 96000})
            EXPECT_TRUE(sound_stays_finite(c.kind, c.params, stream_rate)) << "at " << stream_rate << " Hz";
    }
    EXPECT_LT(refused, 20) << "most of the table is played, not refused";
}

}  // namespace

namespace {

// Prepared again, an effect has forgotten all it heard, however wild: a tone
// then comes out bit for bit as from an effect made new.
TEST(Effect, PreparedAgainItSoundsAsIfMadeNew) {
    const struct {
        const char* name;
        EffectKind kind;
        EffectParams params;
    } cases[] = {
        {"eq band", EffectKind::ParamEq, ParamEqParams{1000, 20, 3}},
        {"reverb", EffectKind::Reverb, ReverbParams{0, -6, 1000, 0.1f}},
        {"echo", EffectKind::Echo, EchoParams{}},
        {"chorus", EffectKind::Chorus, ChorusParams{}},
        {"flanger", EffectKind::Flanger, FlangerParams{}},
        {"distortion", EffectKind::Distortion, DistortionParams{}},
        {"i3dl2 reverb", EffectKind::I3dl2Reverb, I3dl2ReverbParams{}},
        {"biquad", EffectKind::Biquad, BiquadParams{}},
    };
    const auto tone = sine(1000, 4096);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = make_effect(c.kind);
        fresh->prepare(rate, 1024);
        ASSERT_TRUE(fresh->set_params(c.params));
        auto used = make_effect(c.kind);
        used->prepare(rate, 1024);
        ASSERT_TRUE(used->set_params(c.params));
        for (float wild : {16.f, 3e38f, NAN}) {
            auto heard = sine(440, 3000, 0.9f);
            heard[2 * 1500] = heard[2 * 1500 + 1] = wild;
            for (int at = 0; at < 3000; at += 1000) used->process(heard.data() + 2 * at, 1000);
        }
        used->prepare(rate, 1024);
        auto expected = tone, got = tone;
        for (int at = 0; at < 4096; at += 1024) {
            fresh->process(expected.data() + 2 * at, 1024);
            used->process(got.data() + 2 * at, 1024);
        }
        ASSERT_EQ(got, expected);
    }
}

}  // namespace

}  // namespace platform
