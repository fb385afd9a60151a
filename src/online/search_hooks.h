// What the online subsystem reaches outside itself: the catalogue routines
// of the companion library (tests put doubles in), the main window's widgets
// built by the shell above it, and play_song. The shell installs them once on
// the UI thread before any search or loader starts; an empty hook does
// nothing (and answers the empty text or 0).
//
// Threads: the catalogue routines are called on workers; every other hook on
// the UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class SearchRankStrip;

// The data routines of the catalogue library; answers are GB18030 copies.
struct CatalogueRoutines {
    std::function<std::string(const std::string&keyword, int32_t page)> sousou, djkk_so, So_qqmusic, kuwo_so;
    std::function<std::string()> kg_sokeyword, kg_somi;
    std::function<std::string(int32_t page)> kgnew, kg_bsp;
};

// The companion loader's routines.
CatalogueRoutines companion_catalogue();

// The song play_song starts, with the values of the row that holds it.
struct SongToPlay {
    std::string title;
    std::string singer;
    std::string path;
    std::string duration;
    int32_t group = 0;
    int32_t row = 0;
    int32_t play_count = 0;
    int32_t kind = 0;
    std::string album;
    std::string note;
};

struct OnlineHooks {
    CatalogueRoutines catalogue = companion_catalogue();
    // The main window turns to its search panel: back link with the keyword
    // in caption mode 1, segment selector flag 0, panel 2 shown and panel 5
    // hidden, the now-playing widgets removed, label 4 reading
    // "搜索到[" + keyword + "]相关歌曲。".
    std::function<void(const std::string& keyword)> show_search_panel;
    // Labels 5 ("全选") and 6 ("添加到列表"): hidden for the local search.
    std::function<void(bool visible)> show_check_labels;
    // The search box (edit box 1).
    std::function<std::string()> search_box_text;
    std::function<void(const std::string& text)> set_search_box_text;
    // The selected tab of the source tabs, 1-based (a SearchSource).
    std::function<int32_t()> selected_source_tab;
    // The main window's ranking strip; null while it does not exist.
    std::function<SearchRankStrip*()> rank_strip;
    // Starts playing a stored row.
    std::function<void(const SongToPlay& song)> play_song;
};

void install_online_hooks(OnlineHooks hooks);
const OnlineHooks& online_hooks();

// Work that needs the main window's whole widget set (the loaders' results
// can arrive before it exists) runs now when it exists, else once the shell
// marks it built. UI thread only.
void when_widget_set_built(std::function<void()> work);
void mark_widget_set_built();
// Back to "not built", dropping what waited (tests).
void reset_widget_set_built();
