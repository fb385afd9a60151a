#include "online/hot_keywords.h"

#include "library/companion_answer.h"
#include "online/search_hooks.h"
#include "platform/call_if_set.h"
#include "platform/random.h"

std::vector<std::string> hot_keywords;

namespace {

void store_hot_keywords(std::vector<std::string> words) {
    if (!words.empty()) hot_keywords = std::move(words);
}

void show_random_word() {
    if (hot_keywords.empty()) return;
    const int32_t n = platform::random_int(1, static_cast<int32_t>(hot_keywords.size()));
    call_if_set(online_hooks().set_search_box_text, hot_keywords[n - 1]);
}

std::string search_box_text() { return call_if_set(online_hooks().search_box_text); }

}  // namespace

void show_hot_keyword(int32_t refetch) {
    if (refetch != 0 && online_hooks().catalogue.kg_sokeyword)
        store_hot_keywords(hot_keywords_of(online_hooks().catalogue.kg_sokeyword()));
    show_random_word();
}

std::vector<std::string> hot_keywords_of(std::string_view answer) {
    const std::vector<std::string_view> words = split_answer(answer, "|", hot_keywords_max);
    return {words.begin(), words.end()};
}

void show_fetched_hot_keyword(std::vector<std::string> words, std::string_view box_text_before) {
    store_hot_keywords(std::move(words));
    if (search_box_text() == box_text_before) show_random_word();
}
