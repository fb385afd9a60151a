// The search under large answers: a 10 MB catalogue answer (about 130,000
// rows) from the routine's return to the first paint of the result list,
// with the part of it spent on the UI thread (goals: under 0.5 s, under
// 50 ms of it on the UI thread); and storing 1,000 checked results in an
// encrypted song-list file (goal: under 0.2 s).
#include <benchmark/benchmark.h>

#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "online/online_store.h"
#include "online/search.h"
#include "online/search_hooks.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string large_answer() {
    std::string answer;
    for (int i = 0; answer.size() < 10'000'000; ++i)
        answer += "singer " + std::to_string(i) + "|song <em>" + std::to_string(i) +
                  "</em>|0123456789ABCDEF01234|album " + std::to_string(i) + "\r\n";
    return answer;
}

// Closures posted to the UI thread, handed over one at a time.
struct Mailbox {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> work;
    std::function<void()> take() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return static_cast<bool>(work); });
        return std::exchange(work, nullptr);
    }
};

void BM_LargeAnswerToFirstPaint(benchmark::State& state) {
    platform::start_headless_window_system({.capture_pictures = false});
    set_standard_toolkit_defaults();
    {
        SkinWindow window;
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
        search_results.create(window.handle(), Rect{5, 65, 690, 360}, true, false, 40, "");
        Mailbox mailbox;
        LibraryHooks library;
        library.post_to_ui_thread = [&](std::function<void()> work) {
            std::lock_guard lock(mailbox.mutex);
            mailbox.work = std::move(work);
            mailbox.changed.notify_all();
        };
        install_library_hooks(std::move(library));
        const std::string answer = large_answer();
        std::atomic<Clock::rep> arrived{0};
        OnlineHooks hooks;
        hooks.catalogue.sousou = [&](const std::string&, int32_t) {
            std::string copy = answer;
            arrived = Clock::now().time_since_epoch().count();
            return copy;
        };
        install_online_hooks(std::move(hooks));
        double total_ms = 0, ui_ms = 0, worker_ms = 0;
        for (auto _ : state) {
            search_songs("k", SearchSource::Kugou, 1);
            auto work = mailbox.take();
            const auto ui_start = Clock::now();
            worker_ms +=
                std::chrono::duration<double, std::milli>(ui_start - Clock::time_point(Clock::duration(arrived.load())))
                    .count();
            work();  // fills, lays out and paints the list
            platform::pump_pending();
            const auto painted = Clock::now();
            ui_ms += std::chrono::duration<double, std::milli>(painted - ui_start).count();
            total_ms +=
                std::chrono::duration<double, std::milli>(painted - Clock::time_point(Clock::duration(arrived.load())))
                    .count();
        }
        if (search_results.count() < 125'000) state.SkipWithError("the rows did not arrive");
        state.counters["rows"] = search_results.count();
        state.counters["arrival_to_paint_ms"] = total_ms / static_cast<double>(state.iterations());
        state.counters["worker_ms"] = worker_ms / static_cast<double>(state.iterations());
        state.counters["ui_thread_ms"] = ui_ms / static_cast<double>(state.iterations());
        install_online_hooks({});
        install_library_hooks({});
        search_results.release();
    }
    platform::stop_window_system();
}
BENCHMARK(BM_LargeAnswerToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AddThousandCheckedResults(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "player-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    platform::set_program_folder(folder);
    open_song_list_database(music_db);
    song_list.mark_loaded();
    std::vector<OnlineSong> songs;
    for (int i = 0; i < 1000; ++i)
        songs.push_back({"title " + std::to_string(i), "hash " + std::to_string(i), "artist", "album", "", 0, 3});
    for (auto _ : state) {
        if (!add_songs_to_default_list(songs)) state.SkipWithError("nothing was stored");
        state.PauseTiming();
        song_list.delete_all_groups();
        state.ResumeTiming();
    }
    music_db.close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AddThousandCheckedResults)->Unit(benchmark::kMillisecond);

}  // namespace
