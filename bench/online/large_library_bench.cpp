// A library of 100,000 songs (half of them in the default list, where
// results go, which is the expanded one): every UI-thread step while 1,000
// search results are stored one by one (store_and_show), while 1,000 checked
// results are added at once ("添加到列表"), when a scan starts (the known paths
// handed to the worker) and while 2,000 scanned files are added in the
// scanner's batches of 64, a removal and the first lookup after it (goal for
// every step: under 16 ms). Each kind of step reports its median and its
// longest, on the clock and on the thread's processor time: on a busy
// machine the clock also counts the waits for the processor and for the
// disk's syncs.
//
// BM_LogUnderRapidCommits: the song-list file opened as the program opens
// it, one row a commit, back to back and one every 5 ms: the size of the
// file's write-ahead log each second and its largest (goal: under 64 MiB
// whatever the rate), the commits as steps (goal: under 16 ms) and how long
// closing the file takes.
#include <benchmark/benchmark.h>

#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "library/group_name_cipher.h"
#include "library/scan_rows.h"
#include "library/scan_session.h"
#include "library/scan_worker.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "online/online_store.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int library_songs = 100'000;
constexpr int groups = 10;

double thread_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Every step timed, on both clocks.
class Steps {
public:
    template <class Step>
    void time(Step step) {
        const auto start = Clock::now();
        const double cpu_start = thread_ms();
        step();
        cpu_ms_.push_back(thread_ms() - cpu_start);
        wall_ms_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // <name>_ms and <name>_cpu_ms: the median and the longest step.
    void report(benchmark::State& state, const std::string& name) {
        state.counters[name + "_median_ms"] = median(wall_ms_);
        state.counters[name + "_max_ms"] = longest(wall_ms_);
        state.counters[name + "_median_cpu_ms"] = median(cpu_ms_);
        state.counters[name + "_max_cpu_ms"] = longest(cpu_ms_);
    }

private:
    static double median(std::vector<double> ms) {
        if (ms.empty()) return 0;
        std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
        return ms[ms.size() / 2];
    }
    static double longest(const std::vector<double>& ms) {
        return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    }

    std::vector<double> wall_ms_, cpu_ms_;
};

// The song lists in memory (the rows' tables stay empty: only the new rows
// are written).
void fill_library() {
    const int32_t results = song_list.add_group(encipher_group_name(default_list_name, group_name_key));
    create_group_table(song_list.group_table(results));
    for (int g = 1; g < groups; ++g) {
        const std::string table = encipher_group_name("list " + std::to_string(g), group_name_key);
        create_group_table(table);
        song_list.add_group(table);
    }
    auto group_of = [results](int i) { return i < library_songs / 2 ? results : 2 + i % (groups - 1); };
    for (int i = 0; i < library_songs; ++i) {
        const int32_t group = group_of(i);
        NewSong song;
        song.id = i + 1;
        song.title = "song " + std::to_string(i);
        song.artist = "singer";
        song.path = "/home/user/Music/album " + std::to_string(i / 12) + "/song " + std::to_string(i) + ".mp3";
        song.album = "album";
        song_list.add_song(group, song);
    }
    song_list.expand_only(results);
}

void BM_StepsInALargeLibrary(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "player-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    platform::set_program_folder(folder);
    platform::start_headless_window_system({.capture_pictures = false});
    set_standard_toolkit_defaults();
    {
        SkinWindow window;
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        song_list.create(window.handle(), 5, 120, 300, 486, true, false, 40, 25);
        open_music_db();  // as the program does
        fill_library();
        song_list.mark_loaded();
        Steps store, add_all, scan_start, scan, removal, lookup;
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int i = 0; i < 1000; ++i) {
                OnlineSong result;
                result.title = "result " + std::to_string(i);
                result.path = "hash " + std::to_string(round) + "-" + std::to_string(i);
                result.kind = 3;
                store.time([&] { store_and_show(result); });
            }
            std::vector<OnlineSongItem> checked(1000);
            for (int i = 0; i < 1000; ++i) {
                checked[i].title = "checked " + std::to_string(i);
                checked[i].path = "checked " + std::to_string(round) + "-" + std::to_string(i);
                checked[i].kind = 3;
            }
            add_all.time([&] { add_checked_to_default_list(checked); });
            scan_start.time([] { benchmark::DoNotOptimize(song_list_port().path_hashes()); });
            RowAdder adder(song_list_port(), music_db, song_list.group_serial(2), {});
            for (int batch = 0; batch < 2000 / 64 + 1; ++batch) {
                std::vector<FoundFile> files;
                for (int n = 0; n < 64 && batch * 64 + n < 2000; ++n) {
                    FoundFile file;
                    file.path = "/scan/" + std::to_string(round) + "/" + std::to_string(batch * 64 + n) + ".mp3";
                    file.folder = 1;
                    file.n = batch * 64 + n + 1;
                    file.duration = "03:00";
                    files.push_back(std::move(file));
                }
                scan.time([&] {
                    adder.add_batch(files);
                    song_list.refresh();
                });
            }
            removal.time([] { song_list.remove_song(3, 1); });
            lookup.time([] {
                int32_t group = 0, song = 0;
                song_list.find_song_by_path("/nowhere", group, song);
            });
        }
        store.report(state, "store_one");
        add_all.report(state, "add_1000");
        scan_start.report(state, "scan_start");
        scan.report(state, "scan_batch");
        removal.report(state, "removal");
        lookup.report(state, "lookup_after_removal");
        state.counters["songs"] = song_list.total_song_count();
        song_list.release();
        close_music_db();
    }
    platform::stop_window_system();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StepsInALargeLibrary)->Unit(benchmark::kMillisecond)->Iterations(2);

double file_mib(const std::filesystem::path& file) {
    std::error_code missing;
    const auto bytes = std::filesystem::file_size(file, missing);
    return missing ? 0 : static_cast<double>(bytes) / (1 << 20);
}

// Argument: the gap between commits in ms.
void BM_LogUnderRapidCommits(benchmark::State& state) {
    const std::chrono::milliseconds gap(state.range(0));
    const auto seconds = gap.count() == 0 ? 6 : 10;
    for (auto _ : state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "player-bench-XXXXXX").string();
        const std::filesystem::path folder = ::mkdtemp(pattern.data());
        platform::set_program_folder(folder);
        open_music_db();
        music_db.exec("create table t (title, path)");
        const std::filesystem::path log = folder / "Bin" / "List" / "data_music.db-wal";
        const auto start = Clock::now();
        auto next = start;
        int rows = 0;
        double largest = 0;
        Steps commits;
        for (int second = 1; second <= seconds; ++second) {
            while (Clock::now() < start + std::chrono::seconds(second)) {
                commits.time([&] {
                    music_db.exec_bound("insert into t values (?1, ?2)",
                                        {"song " + std::to_string(rows), "/home/user/Music/" + std::to_string(rows)});
                });
                ++rows;
                largest = std::max(largest, file_mib(log));
                next += gap;
                std::this_thread::sleep_until(next);
            }
            state.counters["log_mib_" + std::to_string(second) + "s"] = file_mib(log);
        }
        state.counters["log_max_mib"] = largest;
        state.counters["rows"] = rows;
        commits.report(state, "commit");
        const auto closing = Clock::now();
        close_music_db();
        state.counters["close_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - closing).count();
        std::filesystem::remove_all(folder);
    }
}
BENCHMARK(BM_LogUnderRapidCommits)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
