// EqConfig (global `eq_config`): the stored sound-effect and equaliser values
// of "\Bin\config\EQ.ini", section [EQconfig], as applied or saved last.
// Keys: the switches OFF (master), OFF2 (effects), OFF3 (equaliser), OFF4
// (DSP-REVERB), each "真" or "假"; RQ1..RQ10 the effects' stored values; EQ1..EQ15
// the bands' slider values. An absent key reads as its default, a value outside
// its slider's range is clamped. The UI thread's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct EqConfig {
    std::array<int32_t, 11> effects{};  // 1-based: "RQ" + n
    std::array<int32_t, 16> bands{};    // 1-based: "EQ" + b
};

extern EqConfig eq_config;

// The switches' keys.
inline constexpr std::string_view eq_master_key = "OFF", eq_effects_key = "OFF2", eq_bands_key = "OFF3",
                                  eq_dsp_reverb_key = "OFF4";

// The largest stored value of effect n: 30 for effects 1 and 2, else 100.
int32_t effect_maximum(int n);
int32_t read_effect_value(int n);   // "RQ" + n
int32_t read_band_value(int band);  // "EQ" + band
void write_effect_value(int n, int32_t m);
void write_band_value(int band, int32_t value);
EqConfig read_eq_config();

bool eq_switch_on(std::string_view key);  // reads "真"
void write_eq_switch(std::string_view key, bool on);
