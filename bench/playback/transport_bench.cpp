// Playing a row and following it: a double-click's play_song on a local
// FLAC until the output has taken its first block, one progress-timer tick,
// and the CPU the transport takes while a song plays (the null output in
// real time, the 200 ms tick running).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "process_cpu.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "platform/audio/audio_fixtures.h"
#include "platform/program_path.h"
#include "playback/audio_engine.h"
#include "playback/play_song.h"
#include "playback/playback_control.h"

namespace {

using Clock = std::chrono::steady_clock;

// A program folder with one group holding a 60-second FLAC row.
struct Library {
    Library() {
        folder = std::filesystem::temp_directory_path() / ("transport_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "Bin" / "config");
        platform::set_program_folder(folder);
        audio_engine.init(0, 44100);
        audio_test::write_bytes(folder / "song.wav", audio_test::wav_bytes({.seconds = 60}));
        audio_test::convert(folder / "song.wav", folder / "song.flac");
        group = song_list.add_group("t1");
        NewSong song;
        song.title = "Song";
        song.path = (folder / "song.flac").string();
        song.kind = 1;
        row = song_list.add_song(group, song);
        player_state.volume = 100;
        player_state.play_mode = 1;
    }
    ~Library() {
        control_playback(PlaybackCommand::Stop);
        song_list.delete_all_groups();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    AudioEngine::Channel channel() const { return static_cast<AudioEngine::Channel>(player_state.channel); }

    std::filesystem::path folder;
    int32_t group = 0;
    int32_t row = 0;
};

void BM_DoubleClickToFirstBlock(benchmark::State& state) {
    Library library;
    for (auto _ : state) {
        const auto start = Clock::now();
        play_song_row(library.group, library.row);
        while (audio_engine.position_bytes(library.channel()) <= 0 && Clock::now() - start < std::chrono::seconds(2))
            std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_DoubleClickToFirstBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ProgressTick(benchmark::State& state) {
    Library library;
    play_song_row(library.group, library.row);
    for (auto _ : state) on_progress_timer(progress_timer_id);
}
BENCHMARK(BM_ProgressTick)->Unit(benchmark::kMicrosecond);

// Five seconds of playing with the tick every 200 ms; the counter is the
// share of one core the process used.
void BM_CpuWhilePlaying(benchmark::State& state) {
    Library library;
    play_song_row(library.group, library.row);
    for (auto _ : state) {
        const double cpu = process_cpu_seconds();
        const auto start = Clock::now();
        for (int tick = 0; tick < 25; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(progress_interval_ms));
            on_progress_timer(progress_timer_id);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cpu_percent"] = 100 * (process_cpu_seconds() - cpu) / wall;
    }
}
BENCHMARK(BM_CpuWhilePlaying)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
