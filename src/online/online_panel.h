// The online page: the two chart lists (new songs on the left, the rising
// chart beside them) and the handler of their play pictures and of the
// ranking strip's words. UI thread only.
#pragma once

#include "widgets/widget.h"

#include <cstdint>

// Creates chart_lists 1 and 2 on `parent` (main panel 5) for a main window
// `width` wide, gives all five entries on_online_panel_event and starts the
// two loaders.
void build_online_panel(int32_t width, Handle parent);

// A chart row's play picture (ItemAction, 1, row) stores the song in the
// default list, once the song lists are loaded, and plays the stored row; a
// ranking word (KeywordClicked, index) is searched in the selected source
// from page 1. Everything else is ignored. Always 0.
int32_t on_online_panel_event(int32_t host, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4, int32_t a5);
