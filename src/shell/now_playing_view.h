// The now-playing view in the right-hand area: panel 3 holding the divider,
// the lyric view, the album panel and nine decoration pictures. It is built
// afresh at each showing (so it takes the window's size of that moment) and
// removed whole; while it is not built nothing may reach its widgets. UI
// thread only.
#pragma once

#include <cstdint>

// The one test every caller that updates the view asks first.
bool now_playing_view_built();

// 0: builds the view when it is not built (a second build keeps the widgets);
// 1: removes it when built, stopping its widgets' timers, then redraws the window.
void build_now_playing_view(int32_t remove);

// The full-height lyric: the album panel hidden, the lyric view from y 20 to
// 160 px above the window's bottom, the content panel opaque black and the
// decoration pictures shown; from there, the normal layout again.
void toggle_full_height_lyric();
