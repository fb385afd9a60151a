// The hot search words: the catalogue's kg_sokeyword list, one of which is
// put into the search box at random (from the program's one random engine).
// UI thread only; the ranking loader fetches the list on its own thread and
// hands the answer over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words last fetched (empty before any fetch gave some).
extern std::vector<std::string> hot_keywords;

// One of them is picked at random: more words add nothing a user sees.
inline constexpr size_t hot_keywords_max = 100;

// The first hot_keywords_max words of a kg_sokeyword answer. Pure; any thread.
std::vector<std::string> hot_keywords_of(std::string_view answer);

// With refetch non-zero the list is asked for again first (on this thread)
// and a non-empty answer replaces it. Then a random word becomes the search
// box's text; with no words the box keeps its text.
void show_hot_keyword(int32_t refetch);

// The ranking loader's hand-over (hot_keywords_of its answer): words replace
// the list, none leave it; a random one goes into the search box only while
// the box still holds `box_text_before` (what it held when the loader
// started), so text the user typed meanwhile stays.
void show_fetched_hot_keyword(std::vector<std::string> words, std::string_view box_text_before);
