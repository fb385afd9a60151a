#include "lyric_search.h"

#include "companion/companion_abi.h"
#include "companion/loader/companion_library.h"
#include "framework/settings.h"
#include "library/companion_answer.h"
#include "online/search.h"
#include "platform/code_page.h"
#include "platform/window/window_system.h"
#include "playback/lyric_copy.h"
#include "stand_in_window.h"

#include <vector>

namespace {

constexpr int32_t reload_lyrics = 200200;

std::string fetch_lyric(const LyricRequest& request) {
    auto sousou_routine = catalogue_library().bind<CompanionSearch>("sousou");
    auto kgjx_routine = catalogue_library().bind<CompanionResolve>("kgjx");
    if (!sousou_routine || !kgjx_routine) return {};
    const char* rows = sousou_routine(request.title.c_str(), 1);
    const std::string hash = best_song_hash(rows ? rows : "", request.title, request.singer);
    if (hash.empty()) return {};
    const char* answer = kgjx_routine(hash.c_str());
    return lyric_of(answer ? answer : "");
}

void show_outcome(const std::string& text) {
    if (StandInWindow* window = StandInWindow::find("so_lrc")) window->set_line_text(1, text);
}

}  // namespace

std::string best_song_hash(std::string_view sousou_answer, std::string_view title, std::string_view singer) {
    std::string first, titled;
    AnswerRowReader rows(sousou_answer, 4);
    std::vector<std::string_view> fields;
    while (rows.next(fields)) {
        if (fields.size() < 4 || fields[2].empty()) continue;
        const bool same_title = without_tags(fields[1]) == title;
        if (same_title && without_tags(fields[0]) == singer) return std::string(fields[2]);
        if (same_title && titled.empty()) titled = fields[2];
        if (first.empty()) first = fields[2];
    }
    return titled.empty() ? first : titled;
}

std::string lyric_of(std::string_view kgjx_answer) {
    const std::vector<std::string_view> fields = split_answer(kgjx_answer, "|", 3);
    if (fields.size() < 3 || absent_field(fields[2])) return {};
    return std::string(fields[2]);
}

void search_lyric(LyricRequest request) {
    start_worker_thread([request = std::move(request)] {
        std::string lyric = fetch_lyric(request);
        platform::post_to_ui([request, lyric = std::move(lyric)] {
            const bool stored = store_lyric_copy(request.title, lyric);
            show_outcome(platform::utf8_to_gb18030(stored ? "歌词已保存" : "没有找到歌词"));
            if (stored) send_settings_change(request.main_window, reload_lyrics);
        });
    });
}
