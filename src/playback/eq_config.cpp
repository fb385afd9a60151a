#include "playback/eq_config.h"

#include <algorithm>

#include "framework/setting_defaults.h"
#include "framework/settings.h"

EqConfig eq_config;

namespace {

int32_t read_clamped(const std::string& key, int32_t maximum) {
    return std::clamp(text_to_int(read_eq_setting_or_default(key)), 0, maximum);
}

}  // namespace

int32_t effect_maximum(int n) { return n == 1 || n == 2 ? 30 : 100; }

int32_t read_effect_value(int n) { return read_clamped("RQ" + std::to_string(n), effect_maximum(n)); }

int32_t read_band_value(int band) { return read_clamped("EQ" + std::to_string(band), 30); }

void write_effect_value(int n, int32_t m) { write_eq_setting(eq_section, "RQ" + std::to_string(n), std::to_string(m)); }

void write_band_value(int band, int32_t value) {
    write_eq_setting(eq_section, "EQ" + std::to_string(band), std::to_string(value));
}

EqConfig read_eq_config() {
    EqConfig config;
    for (int n = 1; n <= 10; ++n) config.effects[n] = read_effect_value(n);
    for (int b = 1; b <= 15; ++b) config.bands[b] = read_band_value(b);
    return config;
}

bool eq_switch_on(std::string_view key) { return read_eq_setting_or_default(key) == eq_true; }

void write_eq_switch(std::string_view key, bool on) { write_eq_setting(eq_section, key, on ? eq_true : eq_false); }
