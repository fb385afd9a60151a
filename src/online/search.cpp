#include "online/search.h"

#include "framework/settings.h"
#include "library/library_hooks.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "library/companion_answer.h"
#include "library/latest_job_queue.h"
#include "online/page_bar.h"
#include "online/replace_pairs.h"
#include "online/search_hooks.h"
#include "platform/call_if_set.h"

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

std::string search_keyword;
int32_t has_searched = 0;
int32_t search_source = 0;

namespace {

// Written on the UI thread; the search worker reads it to drop superseded work.
std::atomic<uint64_t> latest_number = 0;

std::string text_of(std::string_view field) { return std::string(field); }

// The fields a row of the source's answer must have; the local source has no answer.
size_t fields_needed(SearchSource source) {
    switch (source) {
        case SearchSource::Kugou:
        case SearchSource::DJkk:
            return 4;
        case SearchSource::QQMusic:
            return 3;
        case SearchSource::Kuwo:
            return 5;
        case SearchSource::Local:
            break;
    }
    return std::numeric_limits<size_t>::max();
}

// Fills the list with the rows of the search numbered `number`, unless a
// newer search started meanwhile. UI thread.
void show_results(uint64_t number, std::vector<OnlineSongItem> items) {
    if (number != latest_number) return;
    search_results.add_items(std::move(items));
    search_results.refresh();
    if (search_results.count() == 0) search_results.set_empty_text(no_result_text);
}

using Routine = std::function<std::string(const std::string&, int32_t)>;

bool superseded(const SearchJob& job) { return job.number != latest_number.load(); }

void run_catalogue_search(const SearchJob& job, SearchSource source, const Routine& routine) {
    if (superseded(job)) return;
    std::string answer = routine ? routine(job.keyword, job.page) : std::string();
    if (superseded(job)) return;  // the answer cannot be stopped, only left unread
    auto items = std::make_shared<std::vector<OnlineSongItem>>(map_search_answer(source, answer));
    answer = {};
    if (superseded(job)) return;
    run_on_ui_thread([number = job.number, items] { show_results(number, std::move(*items)); });
}

void run_search_job(SearchSource source, const SearchJob& job) {
    switch (source) {
        case SearchSource::Kugou:
            run_kugou_search(job);
            break;
        case SearchSource::DJkk:
            run_djkk_search(job);
            break;
        case SearchSource::QQMusic:
            run_qqmusic_search(job);
            break;
        case SearchSource::Kuwo:
            run_kuwo_search(job);
            break;
        case SearchSource::Local:
            break;
    }
}

// Quick presses of a page button would otherwise hold one answer each at once.
LatestJobQueue search_queue(start_worker_thread);

void search_local(std::string_view keyword) {
    for (LocalSongMatch& match : song_list.search_local(keyword)) {
        OnlineSongItem item;
        item.title = std::move(match.title);
        item.artist = std::move(match.artist);
        item.path = std::move(match.path);
        item.album = std::move(match.album);
        item.note = std::move(match.note);
        item.group = match.group;
        item.id = match.song;
        item.kind = match.kind;
        item.local = 1;
        search_results.add_item(std::move(item));
    }
    if (search_results.count() == 0) search_results.set_empty_text(no_result_text);
    search_results.refresh();
}

}  // namespace

std::string without_tags(std::string_view text) {
    static constexpr std::array<TextPair, 2> tags{{{"<em>", ""}, {"</em>", ""}}};
    if (text.find('<') == std::string_view::npos) return std::string(text);  // most fields: no tag at all
    return replace_pairs(text, tags);
}

std::optional<OnlineSongItem> map_search_row(SearchSource source, const std::vector<std::string_view>& f) {
    if (f.size() < fields_needed(source)) return std::nullopt;
    OnlineSongItem item;
    switch (source) {
        case SearchSource::Kugou:
            item = {.title = without_tags(f[1]),
                    .artist = without_tags(f[0]),
                    .path = text_of(f[2]),
                    .album = without_tags(f[3]),
                    .kind = static_cast<int32_t>(SongSource::Kugou)};
            break;
        case SearchSource::DJkk:
            item = {.title = text_of(f[1]),
                    .artist = text_of(f[3]),
                    .path = text_of(f[0]),
                    .album = text_of(f[2]),
                    .kind = static_cast<int32_t>(SongSource::DJkk)};
            break;
        case SearchSource::QQMusic:
            item = {.title = text_of(f[0]),
                    .artist = text_of(f[1]),
                    .path = text_of(f[2]),
                    .kind = static_cast<int32_t>(SongSource::QQMusic)};
            break;
        case SearchSource::Kuwo:
            item = {.title = text_of(f[0]),
                    .artist = text_of(f[1]),
                    .path = text_of(f[3]),
                    .album = text_of(f[2]),
                    .note = text_of(f[4]),
                    .kind = static_cast<int32_t>(SongSource::Kuwo)};
            break;
        case SearchSource::Local:
            return std::nullopt;
    }
    return item;
}

std::vector<OnlineSongItem> map_search_answer(SearchSource source, std::string_view answer) {
    return map_answer_rows(answer, fields_needed(source), search_rows_max,
                           [source](const auto& fields) { return map_search_row(source, fields); });
}


int32_t page_for_command(int32_t command, int32_t asked, int32_t current) {
    switch (command) {
        case 1:
            return current > 1 ? current - 1 : 1;
        case 2:
            return current < std::numeric_limits<int32_t>::max() ? current + 1 : current;
        default:
            return asked;
    }
}

void search_songs(std::string_view keyword, SearchSource source, int32_t page) {
    if (keyword.empty()) return;
    const std::string text(keyword);
    const uint64_t number = ++latest_number;
    const OnlineHooks& hooks = online_hooks();
    call_if_set(hooks.show_search_panel, text);
    search_page_bar.current_page(page);
    search_results.clear();
    search_results.set_empty_text(searching_text);
    has_searched = 1;
    search_source = static_cast<int32_t>(source);
    const bool local = source == SearchSource::Local;
    call_if_set(hooks.show_check_labels, !local);
    search_page_bar.disabled(local);
    if (local) {
        search_local(text);
        return;
    }
    search_keyword = text;
    search_queue.start([source, job = SearchJob{text, page, number}] { run_search_job(source, job); });
}

void run_kugou_search(SearchJob job) {
    run_catalogue_search(job, SearchSource::Kugou, online_hooks().catalogue.sousou);
}
void run_djkk_search(SearchJob job) { run_catalogue_search(job, SearchSource::DJkk, online_hooks().catalogue.djkk_so); }
void run_qqmusic_search(SearchJob job) {
    run_catalogue_search(job, SearchSource::QQMusic, online_hooks().catalogue.So_qqmusic);
}
void run_kuwo_search(SearchJob job) { run_catalogue_search(job, SearchSource::Kuwo, online_hooks().catalogue.kuwo_so); }
