// Folder-scan speed: 2,000 short files (WAV, FLAC and MP3) in 50 folders,
// from the start of the scan until every row is in the database and the
// list (goal under 0.4 s on 8 cores), the CPU all threads use meanwhile, and
// the longest the UI thread spends on one batch (goal under 16 ms). Run it
// under `taskset -c 0,1` for two cores; scripts/bench-add-folder sets it
// beside another player adding the same tree.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "process_cpu.h"
#include "library/library_hooks.h"
#include "library/scan_rows.h"
#include "library/scan_session.h"
#include "library/scan_window.h"
#include "library/song_list_database.h"
#include "platform/audio/audio_system.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int folders = 50;
constexpr int files_per_folder = 40;

// Removed with its contents when the run ends.
struct BenchFolder {
    fs::path path;
    ~BenchFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

// The tree, made once per run: one two-second tone in three formats, copied.
// Empty when the ffmpeg tool failed.
const fs::path& music_tree() {
    static const BenchFolder root{[] {
        fs::path dir = fs::temp_directory_path() / ("scan-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (const char* format : {"wav", "flac", "mp3"}) {
            std::string command = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=2 -ar 22050 '" +
                                  (dir / "tone.").string() + format + "'";
            if (std::system(command.c_str()) != 0) {
                fs::remove_all(dir);
                return fs::path();
            }
        }
        const char* formats[] = {"wav", "flac", "mp3"};
        for (int f = 0; f < folders; ++f) {
            fs::path folder = dir / "music" / ("album " + std::to_string(f));
            fs::create_directories(folder);
            for (int i = 0; i < files_per_folder; ++i) {
                const char* format = formats[(f * files_per_folder + i) % 3];
                fs::copy_file(dir / (std::string("tone.") + format),
                              folder / ("Singer - Song " + std::to_string(i) + "." + format));
            }
        }
        return dir;
    }()};
    return root.path;
}

// One group of songs in memory over the group table in music_db.
struct BenchList {
    std::vector<NewSongRow> songs;
    SongListPort port() {
        return {.group_serial = [](int32_t) { return uint64_t{1}; },
                .group_by_serial = [](uint64_t) { return 1; },
                .song_count = [this](int32_t) { return static_cast<int32_t>(songs.size()); },
                .group_table = [](int32_t) { return std::string("BENCH"); },
                .has_song_path =
                    [this](const std::string& path) {
                        return std::any_of(songs.begin(), songs.end(),
                                           [&](const NewSongRow& song) { return song.path == path; });
                    },
                .add_song = [this](int32_t, const NewSongRow& row) { songs.push_back(row); },
                .path_hashes = [] { return std::vector<uint64_t>(); }};
    }
};

void BM_ScanTwoThousandFiles(benchmark::State& state) {
    if (music_tree().empty()) {
        state.SkipWithError("the ffmpeg tool could not make the tree");
        return;
    }
    platform::start_headless_window_system({});
    static const platform::AudioSystem audio;
    scan_worker.set_probe([](const fs::path& path) { return audio.probe_duration(path); });
    double longest_stall_ms = 0;
    LibraryHooks hooks;
    hooks.post_to_ui_thread = [&](std::function<void()> work) {
        platform::post_to_ui([&longest_stall_ms, work = std::move(work)] {
            Clock::time_point start = Clock::now();
            work();
            longest_stall_ms =
                std::max(longest_stall_ms, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        });
    };
    install_library_hooks(hooks);
    size_t rows = 0;
    double cpu_seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        music_db.open(std::nullopt, std::nullopt);
        create_group_table(music_db, "BENCH");
        BenchList list;
        set_song_list_port(list.port());
        state.ResumeTiming();
        const double cpu_before = process_cpu_seconds();
        scan_folder((music_tree() / "music").string(), split_scan_patterns(), true, true, 1);
        while (scan_worker.busy()) {
            platform::pump_pending();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        cpu_seconds += process_cpu_seconds() - cpu_before;
        state.PauseTiming();
        rows = list.songs.size();
        music_db.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["cpu_ms"] = 1000 * cpu_seconds / static_cast<double>(state.iterations());
    state.counters["longest_ui_stall_ms"] = longest_stall_ms;
    install_library_hooks({});
    set_song_list_port({});
    platform::stop_window_system();
}
BENCHMARK(BM_ScanTwoThousandFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The audio layer's probe of one short file, the scan's main cost: 0 WAV, 1 FLAC, 2 MP3.
void BM_ProbeOneFile(benchmark::State& state) {
    if (music_tree().empty()) {
        state.SkipWithError("the ffmpeg tool could not make the tree");
        return;
    }
    const char* formats[] = {"wav", "flac", "mp3"};
    const fs::path file = music_tree() / (std::string("tone.") + formats[state.range(0)]);
    const platform::AudioSystem audio;
    for (auto _ : state) benchmark::DoNotOptimize(audio.probe_duration(file));
}
BENCHMARK(BM_ProbeOneFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The UI thread's share of one batch: 64 files checked against 2,000 songs
// and written in one transaction.
void BM_ApplyOneBatch(benchmark::State& state) {
    SqliteDatabase db;
    db.open(std::nullopt, std::nullopt);
    create_group_table(db, "BENCH");
    BenchList list;
    for (int i = 0; i < 2000; ++i) list.songs.push_back({.id = i + 1, .title = "", .artist = "", .duration = "",
                                                         .path = "/m/old/" + std::to_string(i) + ".mp3"});
    int32_t folder = 0;
    for (auto _ : state) {
        std::vector<FoundFile> batch;
        ++folder;
        for (int n = 1; n <= 64; ++n) {
            std::string path = "/m/" + std::to_string(folder) + "/Singer - Song " + std::to_string(n) + ".mp3";
            batch.push_back({path, path, folder, n, "00:02"});
        }
        RowAdder adder(list.port(), db, 1, {});
        adder.add_batch(batch);
        state.PauseTiming();
        list.songs.resize(2000);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApplyOneBatch)->Unit(benchmark::kMillisecond);

}  // namespace
