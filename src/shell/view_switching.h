// The right-hand area's two faces: the now-playing view (album panel and
// lyric) or the online page. The search page is hidden either way. UI
// thread only.
#pragma once

#include <cstdint>
#include <string>

// 1: the now-playing view, built when needed, playing, with the playing
// song's lyric and its singer's cached album picture; 0: the view removed and
// the online page shown.
void switch_view(int32_t on);

// The playing singer's cached picture, or empty bytes: only a file of the
// album cache, whatever the singer's name holds.
std::string cached_album_picture(const std::string& singer);
