// The main window's background panels (global `main_panels`): plain
// rectangles that group and parent the widget set. Panel 1 holds the
// content, panel 4 the left side, panels 2 and 5 the search and online
// pages on the right, panel 6 the song-list page and 7-10 the other left
// pages. All start hidden; the end of loading shows 1, 4, 5 and 6, the view
// switches the rest. UI thread only.
#pragma once

#include <array>
#include <cstdint>

#include "framework/value_records.h"
#include "widgets/glyph_icon.h"

// Panels 1-15; index 0 stays unused, 3 is made by the now-playing view, 11-15 never.
extern std::array<GlyphIcon, 16> main_panels;

inline constexpr int32_t content_panel = 1;
inline constexpr int32_t search_panel = 2;
inline constexpr int32_t now_playing_panel = 3;
inline constexpr int32_t left_panel = 4;
inline constexpr int32_t online_panel = 5;
inline constexpr int32_t song_list_panel = 6;

// Where the left side puts the song list and the view tabs: below the
// spectrum strip while it shows ([Setting] Startswo not 0), higher without it.
struct LeftPanelLayout {
    Rect song_list_page;          // panel 6, in panel 4
    int32_t song_list_height = 0;  // song_list at (0, 0) of the page
    int32_t nav_y = 0;             // the view tabs, in panel 4
};
LeftPanelLayout left_panel_layout(int32_t spectrum_mode, int32_t window_height);

// Black at the alpha of a [Player] setting: the panels' fill.
ARGB black_at_setting_alpha(const char* key);

// Creates panels 1, 2, 4, 5, 6, 7, 8, 9 and 10 hidden, in this order, for a
// window of width x height; the panel alphas come from the settings.
void create_main_panels(int32_t width, int32_t height);
