#include "playback/effects_settings.h"

#include <string>
#include <variant>

#include "library/player_state.h"
#include "playback/audio_engine.h"
#include "playback/effects_record.h"
#include "playback/effects_window.h"
#include "playback/eq_config.h"
#include "playback/level_meter.h"

std::array<int32_t, 11> effect_values{};
std::array<int32_t, 16> band_values{};
bool dsp_reverb_on = false;

namespace {

// One engine call per record kind.
struct EngineCall {
    AudioEngine::Channel channel;
    void operator()(NoEngineCall) const {}
    void operator()(PanRecord r) const {
        audio_engine.set_pan(channel, r.steps);
        const MeterLimits limits = meter_limits_for_pan(r.steps);
        effects_level_meter.set_limits(limits.show_left, limits.show_right);
    }
    void operator()(SpeedRecord r) const { audio_engine.slide_speed(channel, r.factor); }
    void operator()(const platform::ReverbParams& r) const { audio_engine.set_reverb_params(channel, r); }
    void operator()(const platform::EchoParams& r) const { audio_engine.set_echo_params(channel, r); }
    void operator()(const platform::ChorusParams& r) const { audio_engine.set_chorus_params(channel, r); }
    void operator()(const platform::FlangerParams& r) const { audio_engine.set_flanger_params(channel, r); }
    void operator()(const platform::DistortionParams& r) const { audio_engine.set_distortion_params(channel, r); }
    void operator()(const platform::I3dl2ReverbParams& r) const { audio_engine.set_i3dl2_params(channel, r); }
    void operator()(const platform::BiquadParams& r) const { audio_engine.set_biquad_params(channel, r); }
};

void show_number(MarqueeLabel& label, int32_t number) {
    if (label.handle() == 0) return;
    label.set_text(make_wide_text(std::to_string(number)));
}

}  // namespace

void apply_effect(int n, int32_t value, bool show, bool value_given) {
    if (n < 1 || n > effect_count) return;
    effect_values[n] = value;
    const int32_t m = n <= 2 || value_given ? value : 100 - value;
    std::visit(EngineCall{playing_channel()}, effect_record(n, m));
    if (show) {
        show_number(effects_window.effect_value_labels[n], n <= 2 ? 15 - value : m);
        eq_config.effects[n] = m;
        write_effect_value(n, m);
    }
    // The echo of the button stays; only the button forgets it.
    if (dsp_reverb_on) {
        dsp_reverb_on = false;
        set_dsp_reverb_caption(false);
    }
}

void apply_eq_band(int band, int32_t value, bool save) {
    if (band < 1 || band > eq_band_count) return;
    band_values[band] = value;
    audio_engine.set_eq_band(playing_channel(), band, eq_band_record(band, value));
    if (save) {
        show_number(effects_window.band_value_labels[band], 15 - value);
        eq_config.bands[band] = value;
        write_band_value(band, value);
    }
}

void apply_dsp_reverb(bool disable) {
    const AudioEngine::Channel channel = playing_channel();
    if (disable) {
        audio_engine.remove_echo(channel);
        return;
    }
    audio_engine.add_echo(channel);
    audio_engine.set_echo_params(channel, dsp_reverb_record());
}

void apply_effect_settings() {
    if (!eq_switch_on(eq_master_key)) return;
    const bool disable_dsp = !eq_switch_on(eq_dsp_reverb_key);
    const AudioEngine::Channel channel = playing_channel();
    if (eq_switch_on(eq_effects_key)) {
        audio_engine.apply_effect_chain(channel);
        for (int n = 1; n <= effect_count; ++n) apply_effect(n, eq_config.effects[n], false, true);
    }
    if (eq_switch_on(eq_bands_key)) {
        audio_engine.add_eq_bands(channel);
        for (int b = 1; b <= eq_band_count; ++b) apply_eq_band(b, eq_config.bands[b], false);
    }
    apply_dsp_reverb(disable_dsp);
}
