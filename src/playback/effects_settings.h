// Applying the stored sound effects, equaliser bands and DSP-REVERB echo to
// the playing channel (player_state.channel) through audio_engine, and the
// working values of the sound-effects window. The engine keeps one effect of
// each kind per channel, so applying never stacks: the DSP-REVERB echo and
// effect 4 share the echo. UI thread only.
#pragma once

#include <array>
#include <cstdint>

// The value given to the last apply_effect of each effect (1-based).
extern std::array<int32_t, 11> effect_values;
// The band sliders' values (1-based).
extern std::array<int32_t, 16> band_values;
// The DSP-REVERB button's state.
extern bool dsp_reverb_on;

// n 1..10. With value_given 0 `value` is a slider value (stored as 100 - value
// for effects 3-10), with 1 the stored value itself. With `show`, the
// window's label shows it and it is saved.
void apply_effect(int n, int32_t value, bool show, bool value_given);
// band 1..15, value the slider value 0..30. With `save`, shown and saved.
void apply_eq_band(int band, int32_t value, bool save);
void apply_dsp_reverb(bool disable);
// A new song starts: the stored switches decide what it gets.
void apply_effect_settings();

// The DSP-REVERB button's two captions.
inline constexpr char16_t dsp_reverb_enable_text[] = u"独家DSP-REVERB效果";
inline constexpr char16_t dsp_reverb_disable_text[] = u"禁用DSP-REVERB效果";
