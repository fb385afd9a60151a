// Memory under the largest answers the catalogue library lets through: 16 MiB
// of the shortest rows a routine's reader takes (and of empty words). Each
// figure is in MiB, read from /proc/self/status: the peak (VmHWM, reset
// before each step) and the resident size (VmRSS) above the figure before
// the step. Goals: mapping one answer peaks under 100 MiB; one search leaves
// under 50 MiB; four quick page presses peak no higher than one search; the
// online page's four start-up answers peak under 300 MiB in all.
//
// BM_CatalogueSongLookups: playing a catalogue song whose lookup ("kgjx")
// answers after a delay, once and eight times 0.3 s apart while the first
// still waits, with a normal answer and with 16 MiB of "|". Goal: the
// hostile answer's peak stays within 50 MiB of the normal one's, for one
// play and for eight.
#include <benchmark/benchmark.h>

#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "library/library_hooks.h"
#include "library/song_list_view.h"
#include "online/chart_list.h"
#include "online/chart_loaders.h"
#include "online/hot_keywords.h"
#include "online/online_panel.h"
#include "online/online_song_list.h"
#include "online/page_bar.h"
#include "online/search.h"
#include "online/search_hooks.h"
#include "online/search_rank_strip.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "platform/worker_thread.h"
#include "playback/audio_engine.h"
#include "playback/play_song.h"
#include "playback/playback_control.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr size_t answer_bytes = (size_t{16} << 20) - 1;

// `row` and a row break repeated up to the answer size.
std::string answer_of(std::string_view row) {
    std::string answer;
    answer.reserve(answer_bytes);
    while (answer.size() + row.size() + 2 <= answer_bytes) answer.append(row).append("\r\n");
    return answer;
}

double status_mib(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key)) return std::stod(line.substr(std::string_view(key).size())) / 1024.0;
    return 0;
}

void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Figures of one step: peak and resident above the resident size before it.
struct Step {
    double before = status_mib("VmRSS:");
    Step() { reset_peak(); }
    double peak() const { return status_mib("VmHWM:") - before; }
    double resident() const { return status_mib("VmRSS:") - before; }
};

void BM_MappingOneAnswer(benchmark::State& state) {
    const std::string search = answer_of("|||x"), qq = answer_of("||x"), rising = answer_of("||||x"),
                      words(answer_bytes, '|');
    for (auto _ : state) {
        {
            Step step;
            benchmark::DoNotOptimize(map_search_answer(SearchSource::Kugou, search));
            state.counters["search_peak_mib"] = step.peak();
        }
        {
            Step step;
            benchmark::DoNotOptimize(map_search_answer(SearchSource::QQMusic, qq));
            state.counters["qq_peak_mib"] = step.peak();
        }
        {
            Step step;
            benchmark::DoNotOptimize(map_rising_chart(rising));
            state.counters["rising_peak_mib"] = step.peak();
        }
        {
            Step step;
            benchmark::DoNotOptimize(hot_keywords_of(words));
            state.counters["words_peak_mib"] = step.peak();
        }
    }
}
BENCHMARK(BM_MappingOneAnswer)->Unit(benchmark::kMillisecond)->Iterations(1);

// The UI thread's queue: the bench thread runs what workers post.
struct UiQueue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> work;
    int count = 0;

    void install() {
        LibraryHooks hooks;
        hooks.post_to_ui_thread = [this](std::function<void()> w) {
            std::lock_guard lock(mutex);
            work.push_back(std::move(w));
            ++count;
            posted.notify_all();
        };
        install_library_hooks(std::move(hooks));
    }
    void run_after(int posts) {
        std::unique_lock lock(mutex);
        posted.wait(lock, [&] { return count >= posts; });
        while (!work.empty()) {
            auto w = std::move(work.front());
            work.pop_front();
            lock.unlock();
            w();
            platform::pump_pending();
            lock.lock();
        }
    }
};

void BM_SearchesAndStartUpLoaders(benchmark::State& state) {
    platform::start_headless_window_system({.capture_pictures = false});
    set_standard_toolkit_defaults();
    {
        SkinWindow window;
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        search_results.create(window.handle(), Rect{5, 65, 690, 360}, true, false, 40, "");
        search_page_bar.create(window.handle(), Rect{5, 430, 690, 40});
        SearchRankStrip strip;
        strip.create(window.handle(), Rect{685, 4, 310, 35});
        UiQueue ui;
        ui.install();
        OnlineHooks hooks;
        hooks.catalogue.sousou = [](const std::string&, int32_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the answer's way over the network
            return answer_of("|||x");
        };
        hooks.catalogue.kgnew = [](int32_t) { return answer_of("|||||x"); };
        hooks.catalogue.kg_bsp = [](int32_t) { return answer_of("||||x"); };
        hooks.catalogue.kg_somi = [] { return std::string(answer_bytes, '|'); };
        hooks.catalogue.kg_sokeyword = [] { return std::string(answer_bytes, '|'); };
        hooks.rank_strip = [&strip] { return &strip; };
        install_online_hooks(std::move(hooks));
        mark_widget_set_built();
        for (auto _ : state) {
            {
                Step step;
                search_songs("k", SearchSource::Kugou, 1);
                ui.run_after(ui.count + 1);
                platform::wait_for_detached_threads(std::chrono::minutes(1));
                state.counters["one_search_peak_mib"] = step.peak();
                state.counters["one_search_resident_mib"] = step.resident();
                state.counters["rows_kept"] = search_results.count();
            }
            {
                Step step;
                const int posts = ui.count;
                for (int32_t page = 2; page <= 5; ++page) search_songs("k", SearchSource::Kugou, page);
                ui.run_after(posts + 1);
                platform::wait_for_detached_threads(std::chrono::minutes(1));
                ui.run_after(0);
                state.counters["four_pages_peak_mib"] = step.peak();
                state.counters["four_pages_resident_mib"] = step.resident();
            }
            {
                Step step;
                const int posts = ui.count;
                build_online_panel(1010, window.handle());
                ui.run_after(posts + 2);
                platform::wait_for_detached_threads(std::chrono::minutes(1));
                strip.refresh();
                state.counters["loaders_peak_mib"] = step.peak();
                state.counters["loaders_resident_mib"] = step.resident();
                state.counters["chart_rows"] = chart_lists[1].count() + chart_lists[2].count();
                state.counters["pills"] = strip.count();
                state.counters["hot_words"] = static_cast<double>(hot_keywords.size());
            }
        }
        install_online_hooks({});
        install_library_hooks({});
        reset_widget_set_built();
        chart_lists[1].release();
        chart_lists[2].release();
        strip.release();
        search_results.release();
        search_page_bar.release();
    }
    platform::stop_window_system();
}
BENCHMARK(BM_SearchesAndStartUpLoaders)->Unit(benchmark::kMillisecond)->Iterations(1);

// Plays the row `plays` times `gap` apart, running the UI thread's queue,
// until every lookup has answered.
void play_and_wait(UiQueue& ui, int32_t group, int32_t row, int plays, std::chrono::milliseconds gap) {
    for (int play = 0; play < plays; ++play) {
        if (play > 0) {
            const auto next = std::chrono::steady_clock::now() + gap;
            while (std::chrono::steady_clock::now() < next) {
                ui.run_after(0);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        play_song(read_song_row(group, row));
    }
    while (streams_being_opened() > 0) {
        ui.run_after(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ui.run_after(0);
}

void BM_CatalogueSongLookups(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "player-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    platform::set_program_folder(folder);
    std::filesystem::create_directories(folder / "Bin" / "config");
    audio_engine.use_manual_clock(true);
    audio_engine.init(0, 44100);
    UiQueue ui;
    ui.install();
    const std::string normal = "0|http://127.0.0.1:9/song.mp3|[00:01.00]la";
    const std::string hostile(answer_bytes, '|');
    const std::string* answer = &normal;
    PlaybackHooks hooks;
    hooks.kgjx = [&answer](const std::string&) {
        std::this_thread::sleep_for(std::chrono::seconds(3));  // the answer's way over the network
        return *answer;
    };
    install_playback_hooks(std::move(hooks));
    const int32_t group = song_list.add_group("bench");
    NewSong song;
    song.title = "song";
    song.path = "hash";
    song.kind = 3;  // a catalogue song
    song.artist = "singer";
    const int32_t row = song_list.add_song(group, song);
    play_and_wait(ui, group, row, 1, {});  // the stream and picture libraries load on the first play
    for (auto _ : state) {
        for (const auto& [name, plays] : {std::pair<std::string, int>{"one_play", 1}, {"eight_plays", 8}}) {
            double peak[2] = {};
            for (const std::string* given : {&normal, &hostile}) {
                answer = given;
                Step step;
                play_and_wait(ui, group, row, plays, std::chrono::milliseconds(300));
                peak[given == &hostile] = step.peak();
            }
            state.counters[name + "_normal_peak_mib"] = peak[0];
            state.counters[name + "_hostile_peak_mib"] = peak[1];
            state.counters[name + "_over_normal_mib"] = peak[1] - peak[0];
        }
    }
    song_list.delete_all_groups();
    install_playback_hooks({});
    install_library_hooks({});
    audio_engine.shutdown();
    audio_engine.use_manual_clock(false);
    platform::set_program_folder({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CatalogueSongLookups)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
