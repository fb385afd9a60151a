// Online search: search_songs shows the search panel and fills the result
// list search_results from the user's own song lists at once, or from one of
// four catalogues on a worker thread.
//
// Every search with a keyword takes a new search number. One worker runs the
// catalogue searches one after another: it gets the source, keyword, page and
// number by value, calls the routine, splits and maps the answer and posts
// the items to the UI thread in one closure, which fills the list only while
// its search is still the latest. A newer search, local or catalogue, stops
// an older one: one still waiting never starts, the answer of one running is
// neither mapped nor shown.
#pragma once

#include "online/online_song_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tabs of the source strip, in order: "酷狗", "本地", "DJKK", "QQ音乐", "酷我".
enum class SearchSource : int32_t { Kugou = 1, Local = 2, DJkk = 3, QQMusic = 4, Kuwo = 5 };

inline constexpr std::string_view searching_text = "\xD5\xFD\xD4\xDA\xCB\xD1\xCB\xF7\xD6\xD0....";  // 正在搜索中....
inline constexpr std::string_view no_result_text =
    "\xD4\xDD\xCA\xB1\xC3\xBB\xD3\xD0\xB7\xFB\xBA\xCF\xB5\xC4\xCF\xE0\xB9\xD8\xB8\xE8\xC7\xFA\xA3\xA1";  // 暂时没有符合的相关歌曲！

// The keyword of the latest catalogue search. UI thread.
extern std::string search_keyword;
// The SearchSource of the latest search with a keyword, 0 before any: the
// source of the results on screen. UI thread.
extern int32_t search_source;
// 1 once any search with a keyword ran (the back link reads it). UI thread.
extern int32_t has_searched;

// UI thread. An empty keyword changes nothing; a keyword of spaces is searched.
void search_songs(std::string_view keyword, SearchSource source, int32_t page);

// A page lists at most this many rows of an answer; the catalogues give a few
// dozen, and the next page is a new search.
inline constexpr size_t search_rows_max = 500;

// One catalogue search as its worker receives it.
struct SearchJob {
    std::string keyword;
    int32_t page = 1;
    uint64_t number = 0;
};

// The workers' bodies, one per catalogue: call, split, map, post.
void run_kugou_search(SearchJob job);
void run_djkk_search(SearchJob job);
void run_qqmusic_search(SearchJob job);
void run_kuwo_search(SearchJob job);

// The text without the catalogue's highlight tags "<em>" and "</em>", in any
// letter case. Pure; any thread.
std::string without_tags(std::string_view text);

// The item of one answer row of a catalogue source; none for a row with
// fewer fields than the source needs (or for the local source). Pure.
std::optional<OnlineSongItem> map_search_row(SearchSource source, const std::vector<std::string_view>& fields);
// The rows of an answer, mapped in order, the first search_rows_max. Pure; any thread.
std::vector<OnlineSongItem> map_search_answer(SearchSource source, std::string_view answer);

// The page a page-bar command asks for (PageBarCommand: 1 previous, 2 next,
// 3 the page `asked`), from the page shown: previous from page 1 (or none
// yet) searches page 1 again; next from the largest page stays there. Pure.
int32_t page_for_command(int32_t command, int32_t asked, int32_t current);

