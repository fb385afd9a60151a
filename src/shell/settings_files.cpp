#include "shell/settings_files.h"

#include "framework/setting_defaults.h"
#include "framework/settings.h"

// Write failures are ignored: a missing key reads its default anyway.
void write_default_settings() {
    for (const SettingDefault& entry : setting_defaults()) write_setting(entry.section, entry.key, entry.value);
}

void write_default_eq() {
    for (const SettingDefault& entry : eq_setting_defaults()) write_eq_setting(entry.section, entry.key, entry.value);
}
