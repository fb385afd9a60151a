#include "playback/effects_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/setting_defaults.h"
#include "framework/settings.h"
#include "playback/eq_config.h"
#include "playing_fixture.h"
#include "test_tones.h"

using platform::EffectKind;

namespace {

class EffectsSettings : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        eq_config = read_eq_config();
        dsp_reverb_on = false;
    }
    void switches(bool master, bool effects, bool bands, bool dsp) {
        write_eq_switch(eq_master_key, master);
        write_eq_switch(eq_effects_key, effects);
        write_eq_switch(eq_bands_key, bands);
        write_eq_switch(eq_dsp_reverb_key, dsp);
    }
    int attached(EffectKind kind) { return audio_engine.system().remove_effects_of_kind(channel(), kind); }
    std::optional<platform::EffectParams> echo_record() {
        return audio_engine.system().effect_params(audio_engine.echo_fx());
    }
};

TEST_F(EffectsSettings, TheSwitchesDecideWhatANewSongGets) {
    struct Case {
        bool master, effects, bands, dsp;
        int reverbs, echoes, bands_attached;
    };
    const Case cases[] = {
        {false, false, false, false, 0, 0, 0}, {false, true, true, true, 0, 0, 0},
        {true, false, false, false, 0, 0, 0},  {true, true, false, false, 1, 0, 0},
        {true, false, true, false, 0, 0, 36},  {true, true, true, false, 1, 0, 36},
        {true, false, false, true, 0, 1, 0},   {true, true, false, true, 1, 1, 0},
        {true, true, true, true, 1, 1, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "OFF " << c.master << " OFF2 " << c.effects << " OFF3 " << c.bands
                                        << " OFF4 " << c.dsp);
        switches(c.master, c.effects, c.bands, c.dsp);
        open(tone_wav(4410));
        apply_effect_settings();
        if (c.echoes) {
            auto record = echo_record();
            ASSERT_TRUE(record && std::holds_alternative<platform::EchoParams>(*record));
            EXPECT_EQ(std::get<platform::EchoParams>(*record).left_delay_ms, 25);  // the DSP-REVERB echo
        }
        EXPECT_EQ(attached(EffectKind::Reverb), c.reverbs);
        EXPECT_EQ(attached(EffectKind::Echo), c.echoes);
        EXPECT_EQ(attached(EffectKind::ParamEq), c.bands_attached);
    }
}

TEST_F(EffectsSettings, AFreshFileAndStrengthZeroLeaveTheSoundAsItIs) {
    open(tone_wav(44100));
    const std::vector<float> dry = play_and_record(150);
    open(tone_wav(44100));
    apply_effect_settings();  // a fresh EQ.ini: the master switch is off
    EXPECT_EQ(play_and_record(150), dry);

    switches(true, true, true, false);  // every stored value at its default: strength 0, centred, 0 dB
    open(tone_wav(44100));
    apply_effect_settings();
    const std::vector<float> wet = play_and_record(150);
    ASSERT_TRUE(std::all_of(wet.begin(), wet.end(), [](float v) { return std::isfinite(v); }))
        << "a sample that is no number would slip past the comparison below";
    float worst = 0, peak = 0;
    for (size_t i = 0; i < dry.size(); ++i) {
        worst = std::max(worst, std::fabs(wet[i] - dry[i]));
        peak = std::max(peak, std::fabs(dry[i]));
    }
    EXPECT_GT(peak, 0.4f);
    EXPECT_LT(20 * std::log10(std::max(worst, 1e-12f) / peak), -90.f);
}

// The first sample of a side above half the click.
int first_loud_frame(const std::vector<float>& samples, int side) {
    for (size_t i = static_cast<size_t>(side); i < samples.size(); i += 2)
        if (std::fabs(samples[i]) > 0.3f) return static_cast<int>(i / 2);
    return -1;
}

TEST_F(EffectsSettings, TheDspReverbEchoesAt25And50Milliseconds) {
    open(click_wav(44100));
    const int click = first_loud_frame(play_and_record(100), 0);
    ASSERT_GE(click, 0);
    open(click_wav(44100));
    apply_dsp_reverb(false);
    const std::vector<float> samples = play_and_record(100);
    int first = first_loud_frame(samples, 0), second = first_loud_frame(samples, 1);
    if (first > second) std::swap(first, second);
    EXPECT_NEAR(first - click, 1102, 2);   // 25 ms, all wet: the click itself is gone
    EXPECT_NEAR(second - click, 2205, 2);  // 50 ms
}

TEST_F(EffectsSettings, EffectsAndTheDspReverbNeverStackEchoes) {
    open(tone_wav(4410));
    switches(true, true, false, true);
    apply_effect_settings();  // the chain's echo, then the DSP-REVERB one in its place
    dsp_reverb_on = true;
    apply_effect(4, 30, true, false);  // forgets the button, keeps its echo
    EXPECT_FALSE(dsp_reverb_on);
    apply_dsp_reverb(false);  // the button again
    audio_engine.remove_effects(channel());
    EXPECT_EQ(attached(EffectKind::Echo), 1);
}

TEST_F(EffectsSettings, ASavedEffectIsStoredAndReachesTheChannel) {
    open(tone_wav(4410));
    audio_engine.apply_effect_chain(channel());
    apply_effect(3, 100, true, false);  // slider 100: strength 0
    EXPECT_EQ(read_eq_setting(eq_section, "RQ3"), "0");
    EXPECT_EQ(eq_config.effects[3], 0);
    EXPECT_EQ(effect_values[3], 100);
    const platform::ReverbParams reverb = audio_engine.reverb_parameters(channel());
    EXPECT_EQ(reverb.reverb_mix_db, -96);

    apply_effect(2, 0, true, false);
    EXPECT_EQ(read_eq_setting(eq_section, "RQ2"), "0");
    EXPECT_FLOAT_EQ(audio_engine.frequency_attribute(channel()), 1.5f * 44100);
    apply_effect(2, 15, false, false);  // the stream's own rate
    EXPECT_FLOAT_EQ(audio_engine.frequency_attribute(channel()), 44100);

    struct Pan {
        int32_t slider;
        float pan;
    };
    for (Pan p : {Pan{0, 1}, Pan{15, 0}, Pan{30, -1}}) {
        apply_effect(1, p.slider, false, false);
        EXPECT_FLOAT_EQ(audio_engine.system().pan(channel()).value_or(9), p.pan) << p.slider;
    }

    audio_engine.add_eq_bands(channel());
    apply_eq_band(1, 0, true);
    EXPECT_EQ(read_eq_setting(eq_section, "EQ1"), "0");
    auto band = audio_engine.system().effect_params(audio_engine.eq_fx(1));
    ASSERT_TRUE(band && std::holds_alternative<platform::ParamEqParams>(*band));
    EXPECT_EQ(std::get<platform::ParamEqParams>(*band).gain_db, 15);
    EXPECT_EQ(std::get<platform::ParamEqParams>(*band).center_hz, 80);
}

TEST(EqConfigReading, AbsentKeysTakeDefaultsAndValuesAreClamped) {
    TempFolder temp;
    platform::set_program_folder(temp.path());
    std::filesystem::create_directories(temp.path() / "Bin" / "config");
    write_eq_setting(eq_section, "RQ1", "45");
    write_eq_setting(eq_section, "RQ4", "-3");
    write_eq_setting(eq_section, "EQ2", "abc");
    const EqConfig config = read_eq_config();
    EXPECT_EQ(config.effects[1], 30);
    EXPECT_EQ(config.effects[2], 15);  // absent
    EXPECT_EQ(config.effects[3], 0);
    EXPECT_EQ(config.effects[4], 0);
    EXPECT_EQ(config.bands[1], 15);
    EXPECT_EQ(config.bands[2], 0);  // unparsable reads as 0
    EXPECT_FALSE(eq_switch_on(eq_master_key));
    platform::set_program_folder({});
}

}  // namespace
