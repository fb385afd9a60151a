#include "online/chart_loaders.h"

#include "framework/settings.h"
#include "library/library_hooks.h"
#include "library/player_state.h"
#include "library/companion_answer.h"
#include "online/hot_keywords.h"
#include "online/search_hooks.h"
#include "online/search_rank_strip.h"
#include "platform/call_if_set.h"
#include "platform/clock.h"

#include <charconv>
#include <memory>
#include <utility>

namespace {

// The fields the loaders read of a kgnew and of a kg_bsp row.
constexpr size_t new_song_fields = 6;
constexpr size_t rising_fields = 5;

// Reads an unsigned decimal of 1 to `max_digits` digits at `at`, moving it.
std::optional<int> number_at(std::string_view text, size_t& at, size_t max_digits) {
    size_t end = at;
    while (end < text.size() && end - at < max_digits && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == at) return std::nullopt;
    int value = 0;
    std::from_chars(text.data() + at, text.data() + end, value);
    at = end;
    return value;
}

bool skip(std::string_view text, size_t& at, char separator) {
    if (at >= text.size() || text[at] != separator) return false;
    ++at;
    return true;
}

ChartItem chart_item(const std::vector<std::string_view>& f) {
    ChartItem item;
    item.title = f[1];
    item.artist = f[0];
    item.path = f[3];
    item.album = f[4];
    item.kind = static_cast<int32_t>(SongSource::Kugou);
    return item;
}

// Hands `work` to the UI thread, where it runs once the widget set is built.
void post_for_widget_set(std::function<void()> work) {
    run_on_ui_thread([work = std::move(work)] { when_widget_set_built(work); });
}

}  // namespace

std::optional<std::tm> release_time(std::string_view text) {
    size_t at = 0;
    const auto year = number_at(text, at, 4);
    if (!year || at >= text.size() || (text[at] != '-' && text[at] != '/')) return std::nullopt;
    const char separator = text[at++];
    const auto month = number_at(text, at, 2);
    if (!month || !skip(text, at, separator)) return std::nullopt;
    const auto day = number_at(text, at, 2);
    if (!day) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (skip(text, at, ' ')) {
        const auto h = number_at(text, at, 2);
        if (!h || !skip(text, at, ':')) return std::nullopt;
        const auto m = number_at(text, at, 2);
        if (!m) return std::nullopt;
        hour = *h;
        minute = *m;
        if (skip(text, at, ':')) {
            const auto s = number_at(text, at, 2);
            if (!s) return std::nullopt;
            second = *s;
        }
    }
    if (at != text.size() || *month < 1 || *month > 12 || *day < 1 || *day > 31 || hour > 23 || minute > 59 ||
        second > 60)
        return std::nullopt;
    std::tm time{};
    time.tm_year = *year - 1900;
    time.tm_mon = *month - 1;
    time.tm_mday = *day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_isdst = -1;
    return time;
}

std::optional<ChartItem> map_new_song_row(const std::vector<std::string_view>& fields, const std::tm& now) {
    if (fields.size() < new_song_fields) return std::nullopt;
    ChartItem item = chart_item(fields);
    item.hq = fields[2];
    if (const auto released = release_time(fields[5])) item.side_text = format_time_ago(*released, now);
    return item;
}

std::optional<ChartItem> map_rising_row(const std::vector<std::string_view>& fields) {
    if (fields.size() < rising_fields) return std::nullopt;
    ChartItem item = chart_item(fields);
    item.side_text = fields[2];
    return item;
}

std::vector<ChartItem> map_new_songs(std::string_view answer, const std::tm& now) {
    return map_answer_rows(answer, new_song_fields, chart_rows_max,
                           [&](const auto& fields) { return map_new_song_row(fields, now); });
}

std::vector<ChartItem> map_rising_chart(std::string_view answer) {
    return map_answer_rows(answer, rising_fields, chart_rows_max, map_rising_row);
}

void load_new_songs() {
    const auto& kgnew = online_hooks().catalogue.kgnew;
    auto rows = std::make_shared<std::vector<ChartItem>>(
        map_new_songs(kgnew ? kgnew(1) : std::string(), platform::local_time_now()));
    post_for_widget_set([rows] { show_new_songs(std::move(*rows)); });
}

void load_search_ranking(std::string box_text_before) {
    const auto& kg_somi = online_hooks().catalogue.kg_somi;
    const std::string answer = kg_somi ? kg_somi() : std::string();
    RankingResult result;
    for (const std::string_view word : split_answer(answer, "|", SearchRankStrip::max_pills))
        result.words.emplace_back(word);
    load_rising_chart(std::move(result), std::move(box_text_before));
}

void load_rising_chart(RankingResult result, std::string box_text_before) {
    const CatalogueRoutines& catalogue = online_hooks().catalogue;
    result.rising = map_rising_chart(call_if_set(catalogue.kg_bsp, 1));
    if (catalogue.kg_sokeyword) result.hot_words = hot_keywords_of(catalogue.kg_sokeyword());
    auto shared = std::make_shared<RankingResult>(std::move(result));
    post_for_widget_set([shared, box = std::move(box_text_before)] { show_ranking(std::move(*shared), box); });
}

void show_new_songs(std::vector<ChartItem> rows) {
    chart_lists[2].add_items(std::move(rows));
    chart_lists[2].layout_rows();
}

void show_ranking(RankingResult result, std::string_view box_text_before) {
    SearchRankStrip* strip = call_if_set(online_hooks().rank_strip);
    if (strip) strip->add_keywords(std::move(result.words));
    chart_lists[1].add_items(std::move(result.rising));
    show_fetched_hot_keyword(std::move(result.hot_words), box_text_before);
    chart_lists[1].layout_rows();
    if (strip) strip->refresh();
}
