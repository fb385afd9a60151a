#include "lyric_search.h"

#include "companion/companion_abi.h"
#include "framework/settings.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/window/window_system.h"
#include "stand_in_window.h"

#include <dlfcn.h>

#include <vector>

namespace {

constexpr int32_t reload_lyrics = 200200;

// Splits at an ASCII separator, stepping over multi-byte characters.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = platform::find_ascii(text, separator[0], start);
        while (at != std::string_view::npos && text.substr(at, separator.size()) != separator)
            at = platform::find_ascii(text, separator[0], at + 1);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + separator.size();
    }
}

std::string without_marks(std::string_view text) {
    std::string result(text);
    for (std::string_view mark : {"<em>", "</em>"})
        for (size_t at; (at = result.find(mark)) != std::string::npos;) result.erase(at, mark.size());
    return result;
}

// The catalogue library of the program folder, opened once.
template <class Function>
Function catalogue_routine(const char* name) {
    static void* library = dlopen(platform::native_path("\\lib\\VidazAvavizi.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

std::string fetch_lyric(const LyricRequest& request) {
    auto sousou_routine = catalogue_routine<CompanionSearch>("sousou");
    auto kgjx_routine = catalogue_routine<CompanionResolve>("kgjx");
    if (!sousou_routine || !kgjx_routine) return {};
    const char* rows = sousou_routine(request.title.c_str(), 1);
    const std::string hash = best_song_hash(rows ? rows : "", request.title, request.singer);
    if (hash.empty()) return {};
    const char* answer = kgjx_routine(hash.c_str());
    return lyric_of(answer ? answer : "");
}

void show_outcome(const std::string& text) {
    if (StandInWindow* window = StandInWindow::find("so_lrc")) window->set_row_text(1, text);
}

}  // namespace

std::string best_song_hash(std::string_view sousou_answer, std::string_view title, std::string_view singer) {
    std::string first, titled;
    for (std::string_view row : split(sousou_answer, "\r\n")) {
        const std::vector<std::string_view> fields = split(row, "|");
        if (fields.size() < 4 || fields[2].empty()) continue;
        const bool same_title = without_marks(fields[1]) == title;
        if (same_title && without_marks(fields[0]) == singer) return std::string(fields[2]);
        if (same_title && titled.empty()) titled = fields[2];
        if (first.empty()) first = fields[2];
    }
    return titled.empty() ? first : titled;
}

std::string lyric_of(std::string_view kgjx_answer) {
    const std::vector<std::string_view> fields = split(kgjx_answer, "|");
    if (fields.size() < 3 || fields[2] == "0") return {};
    return std::string(fields[2]);
}

std::string safe_file_name(std::string_view text) {
    std::string name;
    for (size_t at = 0; at < text.size();) {
        const size_t length = std::max<size_t>(1, platform::gb18030_char_length(text, at));
        const std::string_view piece = text.substr(at, length);
        if (piece != "/" && piece != "\\" && piece != std::string_view("\0", 1)) name += piece;
        at += length;
    }
    name = std::string(platform::cut_at_char_boundary(name, 120));
    return name == "." || name == ".." ? std::string() : name;
}

void search_lyric(LyricRequest request) {
    start_worker_thread([request = std::move(request)] {
        std::string lyric = fetch_lyric(request);
        platform::post_to_ui([request, lyric = std::move(lyric)] {
            const std::string name = safe_file_name(request.title);
            const bool stored =
                !lyric.empty() && !name.empty() &&
                platform::write_file_atomic(
                    platform::native_path("\\Lrc\\" + name + ".lrc", platform::MissingFolders::Create), lyric);
            show_outcome(platform::utf8_to_gb18030(stored ? "歌词已保存" : "没有找到歌词"));
            if (stored) send_settings_change(request.main_window, reload_lyrics);
        });
    });
}
