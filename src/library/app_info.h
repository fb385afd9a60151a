// AppInfo (global `app_info`): the program's title, version, theme colour and
// skin path, read by every panel that paints in the theme colour or names
// the program. The UI thread's.
#pragma once

#include <cstdint>
#include <string>

#include "framework/value_records.h"

struct AppInfo {
    std::string title;                   // "Doumi music": window title, tray tip, first label texts
    std::string version;                 // "5.1.3"
    ColourValue background_colour = 0;   // [Player] BkgColor at start; follows the background
    std::string skin_path;               // program folder + "\BIN\res\index.skn"
    int32_t plain_colour = 0;            // 1 = plain colour background, 0 = picture
};

extern AppInfo app_info;
