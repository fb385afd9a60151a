// The online page's loaders: one asks kgnew(1) for the new songs, the other
// kg_somi (the ranking words), then kg_bsp(1) (the rising chart) and
// kg_sokeyword (the hot words), in that order. Each calls, splits and maps
// on its own thread, in the order of the answer, and hands the whole result
// to the UI thread in one posted closure. The closure waits until the main
// window's widget set is built, then fills the widgets and lays them out.
// Workers never touch widgets, hot_keywords or the search box.
#pragma once

#include "online/chart_list.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A chart is a list of top songs, read by scrolling: rows past this many are
// not taken from an answer (real charts hold a few hundred at most).
inline constexpr size_t chart_rows_max = 500;

// kgnew's release time, local: "YYYY-MM-DD HH:MM:SS", also without the
// seconds or the time, and with "/" between the date's parts. None for a
// text that is not such a date.
std::optional<std::tm> release_time(std::string_view text);

// Rows with fewer fields than the loader reads (six for kgnew, five for
// kg_bsp) are none. The new songs' side text counts from `now`; a date that
// does not convert leaves it empty. The answers give their first
// chart_rows_max rows. Pure.
std::optional<ChartItem> map_new_song_row(const std::vector<std::string_view>& fields, const std::tm& now);
std::optional<ChartItem> map_rising_row(const std::vector<std::string_view>& fields);
std::vector<ChartItem> map_new_songs(std::string_view answer, const std::tm& now);
std::vector<ChartItem> map_rising_chart(std::string_view answer);

// What the ranking loader fetched.
struct RankingResult {
    std::vector<std::string> words;      // kg_somi's first entries, empty ones kept, as many as the strip holds
    std::vector<ChartItem> rising;       // kg_bsp(1)
    std::vector<std::string> hot_words;  // kg_sokeyword's, handed to show_fetched_hot_keyword
};

// Worker bodies.
void load_new_songs();
// `box_text_before`: the search box's text when the loader started.
void load_search_ranking(std::string box_text_before);
// Called by load_search_ranking on its thread with the words it fetched.
void load_rising_chart(RankingResult result, std::string box_text_before);

// The UI thread's part: fill chart_lists[2] / the strip, chart_lists[1] and the hot word.
void show_new_songs(std::vector<ChartItem> rows);
void show_ranking(RankingResult result, std::string_view box_text_before);
