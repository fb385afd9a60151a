// The right-hand area's two faces: the now-playing view (album panel and
// lyric) or the online page. The search page is hidden either way. UI
// thread only.
#pragma once

#include <cstdint>
#include <string>

// 1: the now-playing view, built when needed, playing, with the playing
// song's lyric and the album picture last shown for it; 0: the view removed and
// the online page shown.
void switch_view(int32_t on);

// What a search turns the window to: the search page with the back link
// reading "返回首页" (its text the keyword), the selector's flag off, the
// online page hidden, the now-playing view removed and the status line
// naming the keyword. The online hooks' show_search_panel.
void show_search_page(const std::string& keyword);

// The back link: from the search page ("返回首页") back to the online page
// with a remembered hot keyword in the search box; from there back to the
// search results, when a search was made.
void toggle_back_link();
// The segment selector's fourth pill: the now-playing view, or back to the
// online page when it shows.
void toggle_now_playing_pill();
