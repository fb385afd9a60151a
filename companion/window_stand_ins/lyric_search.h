// The lyric search of the so_lrc stand-in: the song is looked up in the
// catalogue (sousou, then kgjx for its lyric) on a worker; back on the UI
// thread the lyric is stored where the program reads it (store_lyric_copy),
// the so_lrc window says how it went, and the main window gets change code
// 200200. The stand-in uses the program's own answer splitting, tag removal,
// catalogue library and lyric places: it finds them in the executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct LyricRequest {
    std::string folder;  // texts GB18030
    std::string song;
    std::string title;
    std::string singer;
    int32_t main_window = 0;
};

void search_lyric(LyricRequest request);

// The hash of the search row whose title (and then artist) match best: the
// first row with both, else the first with the title, else the first row;
// empty without rows. Pure.
std::string best_song_hash(std::string_view sousou_answer, std::string_view title, std::string_view singer);
// The lyric field of a kgjx answer; empty for "0" or a short answer. Pure.
std::string lyric_of(std::string_view kgjx_answer);
