#include "playback/effects_window.h"

#include <gtest/gtest.h>

#include "framework/setting_defaults.h"
#include "framework/settings.h"
#include "golden_picture.h"
#include "library/app_info.h"
#include "panel_host.h"
#include "playback/effects_settings.h"
#include "playback/eq_config.h"
#include "playback/level_meter.h"
#include "test_tones.h"

namespace {

class EffectsWindowTest : public PanelHost {
protected:
    void SetUp() override {
        PanelHost::SetUp();
        app_info.background_colour = 0x804020;
        eq_config = read_eq_config();
        open(tone_wav(44100 * 5));
        audio_engine.play(channel());
        window.visible(false);  // the host window would lie over the effects window
    }
    void TearDown() override {
        effects_window.window.destroy();
        PanelHost::TearDown();
    }
    void click(const Widget& control) {
        const Rect r = control.abs_rect();
        screen->move_pointer(effects_window.window.x() + r.x + r.w / 2, effects_window.window.y() + r.y + r.h / 2);
        platform::pump_pending();
        screen->press(platform::MouseButton::Left);
        platform::pump_pending();
        screen->release(platform::MouseButton::Left);
        platform::pump_pending();
        settle_knobs();
    }
    // The knobs glide a pixel every 10 ms; a click waits until they rest.
    void settle_knobs() {
        auto knobs = [] {
            auto& w = effects_window;
            return std::array{w.master_switch.knob_x(), w.effects_switch.knob_x(), w.bands_switch.knob_x()};
        };
        for (int step = 0; step < 100; ++step) {
            const auto before = knobs();
            screen->run_for(20);
            if (knobs() == before) return;
        }
    }
    static bool on(std::string_view key) { return read_eq_setting(eq_section, key) == std::string(eq_true); }
    static bool live(AudioEngine::FxHandle fx) { return audio_engine.system().effect_params(fx).has_value(); }
};

TEST_F(EffectsWindowTest, AFreshFileShowsEverythingOffAndASecondOpenChangesNothing) {
    open_effects_window();
    auto& w = effects_window;
    ASSERT_NE(w.window.hwnd(), 0);
    EXPECT_EQ(w.master_switch.state(), 0);
    EXPECT_TRUE(w.effect_sliders[3].is_disabled());
    EXPECT_TRUE(w.band_sliders[1].is_disabled());
    EXPECT_EQ(w.effect_value_labels[1].text_ansi(), "0");  // 15 - 15
    EXPECT_EQ(w.band_value_labels[15].text_ansi(), "0");
    EXPECT_EQ(w.dsp_reverb_button.text_ansi(), WideText::from_utf16(dsp_reverb_enable_text).to_ansi());
    EXPECT_FALSE(effects_level_meter.running());
    EXPECT_TRUE(matches_golden("playback", "effects_window", *w.window.composed_buffer().surface));

    const int32_t hwnd = w.window.hwnd();
    const Handle slider = w.effect_sliders[4].handle();
    open_effects_window();
    EXPECT_EQ(w.window.hwnd(), hwnd);
    EXPECT_EQ(w.effect_sliders[4].handle(), slider);
}

TEST_F(EffectsWindowTest, SwitchRules) {
    enum Target { Master, Effects, Bands, DspReverb };
    struct States {
        bool master, effects, bands, dsp;
        bool operator==(const States&) const = default;
    };
    struct Case {
        const char* rule;
        States before;
        Target click;
        States after;          // the switches, and OFF4
        bool chain, eq, echo;  // effects attached to the channel afterwards
        bool meter;
    };
    const Case cases[] = {
        {"effects on from all off turns the master on", {0, 0, 0, 0}, Effects, {1, 1, 0, 0}, 1, 0, 0, 1},
        {"equaliser on from all off turns the master on", {0, 0, 0, 0}, Bands, {1, 0, 1, 0}, 0, 1, 0, 1},
        {"master on turns both on", {0, 0, 0, 0}, Master, {1, 1, 1, 0}, 1, 1, 0, 1},
        {"master off turns both off", {1, 1, 1, 0}, Master, {0, 0, 0, 0}, 0, 0, 0, 0},
        {"effects off keeps the master while the equaliser is on", {1, 1, 1, 0}, Effects, {1, 0, 1, 0}, 0, 1, 0, 1},
        {"the last one off turns the master off", {1, 1, 0, 0}, Effects, {0, 0, 0, 0}, 0, 0, 0, 0},
        {"the DSP-REVERB button alone", {1, 1, 1, 0}, DspReverb, {1, 0, 0, 1}, 0, 0, 1, 1},
        {"the DSP-REVERB button again", {1, 0, 0, 1}, DspReverb, {1, 0, 0, 0}, 0, 0, 0, 1},
        {"a switch first ends the DSP-REVERB", {1, 0, 0, 1}, Bands, {1, 0, 1, 0}, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        effects_window.window.destroy();
        open(tone_wav(44100 * 5));
        audio_engine.play(channel());
        write_eq_switch(eq_master_key, c.before.master);
        write_eq_switch(eq_effects_key, c.before.effects);
        write_eq_switch(eq_bands_key, c.before.bands);
        write_eq_switch(eq_dsp_reverb_key, c.before.dsp);
        apply_effect_settings();
        open_effects_window();
        auto& w = effects_window;
        Widget* targets[] = {&w.master_switch, &w.effects_switch, &w.bands_switch, &w.dsp_reverb_button};
        click(*targets[c.click]);

        const States switches{w.master_switch.state() != 0, w.effects_switch.state() != 0, w.bands_switch.state() != 0,
                              dsp_reverb_on};
        EXPECT_EQ(switches, c.after);
        const States keys{on(eq_master_key), on(eq_effects_key), on(eq_bands_key), on(eq_dsp_reverb_key)};
        EXPECT_EQ(keys, c.after);
        EXPECT_EQ(live(audio_engine.reverb_fx()), c.chain);
        EXPECT_EQ(live(audio_engine.eq_fx(1)), c.eq);
        EXPECT_EQ(live(audio_engine.echo_fx()) && !live(audio_engine.chorus_fx()), c.echo);
        EXPECT_EQ(w.effect_sliders[5].is_disabled(), !c.after.effects);
        EXPECT_EQ(w.band_sliders[5].is_disabled(), !c.after.bands);
        EXPECT_EQ(effects_level_meter.running(), c.meter);
        EXPECT_EQ(w.dsp_reverb_button.text_ansi(),
                  WideText::from_utf16(c.after.dsp ? dsp_reverb_disable_text : dsp_reverb_enable_text).to_ansi());
    }
}

TEST_F(EffectsWindowTest, SlidersApplyAndSaveAndResetsWorkOnlyWhileTheirSwitchIsOn) {
    open_effects_window();
    auto& w = effects_window;
    on_effects_event(w.window.hwnd(), w.band_sliders[1].handle(), NotifyCode::ValueChanged, 0, 0, 0, 0, 0);
    EXPECT_EQ(read_eq_setting(eq_section, "EQ1"), "0");
    EXPECT_EQ(w.band_value_labels[1].text_ansi(), "15");
    on_effects_event(w.window.hwnd(), w.effect_sliders[3].handle(), NotifyCode::ValueChanged, 40, 0, 0, 0, 0);
    EXPECT_EQ(read_eq_setting(eq_section, "RQ3"), "60");
    EXPECT_EQ(w.effect_value_labels[3].text_ansi(), "60");

    click(w.reset_bands_button);  // the equaliser is off: nothing
    click(w.reset_effects_button);
    EXPECT_EQ(read_eq_setting(eq_section, "EQ1"), "0");
    EXPECT_EQ(read_eq_setting(eq_section, "RQ3"), "60");

    click(w.master_switch);
    click(w.reset_bands_button);
    click(w.reset_effects_button);
    EXPECT_EQ(read_eq_setting(eq_section, "EQ1"), "15");
    EXPECT_EQ(read_eq_setting(eq_section, "RQ3"), "0");
    EXPECT_EQ(w.band_sliders[1].set_value(), 15);
    EXPECT_EQ(w.effect_sliders[3].set_value(), 100);
    EXPECT_EQ(w.effect_value_labels[3].text_ansi(), "0");

    on_effects_event(w.window.hwnd(), w.effect_sliders[1].handle(), NotifyCode::ValueChanged, 5, 0, 0, 0, 0);
    EXPECT_EQ(effects_level_meter.show_left(), 0);  // panned right: only the right column
    EXPECT_EQ(w.effect_value_labels[1].text_ansi(), "10");
}

}  // namespace
