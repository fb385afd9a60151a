// Decoding speed against the ffmpeg tool's decode loop on the same files, CPU
// time of playing a FLAC plainly (by the manual clock, and in real time on
// SDL's dummy device), with every effect at a neutral record and with a
// sounding effect chain, and memory while playing a local file and a 1 GiB
// network stream.
// Fixtures (5-minute tones) are made by the ffmpeg tool on first use.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "process_cpu.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/byte_source.h"
#include "platform/audio/decoder.h"
#include "platform/audio/audio_fixtures.h"
#include "platform/audio/loopback_http_server.h"

namespace {

const std::filesystem::path fixtures = std::filesystem::temp_directory_path() / "player_audio_bench";

std::filesystem::path five_minutes(const std::string& extension) {
    std::filesystem::create_directories(fixtures);
    auto path = fixtures / ("five_minutes." + extension);
    if (!std::filesystem::exists(path)) {
        std::string command =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=440:duration=300' "
            "-f lavfi -i 'anoisesrc=duration=300:amplitude=0.1' -filter_complex amix=inputs=2 -ac 2 -ar 44100 '" +
            path.string() + "'";
        if (std::system(command.c_str()) != 0) return {};
    }
    return path;
}

// Seconds the ffmpeg tool spends in its decode loop (its own -benchmark
// figure, start-up and opening left out); 0 when it fails.
double ffmpeg_decode_seconds(const std::filesystem::path& file) {
    std::string command =
        "ffmpeg -nostdin -hide_banner -nostats -benchmark -threads 1 -i '" + file.string() + "' -f null - 2>&1";
    std::FILE* tool = popen(command.c_str(), "r");
    if (!tool) return 0;
    double seconds = 0;
    char line[512];
    while (std::fgets(line, sizeof line, tool))
        if (const char* rtime = std::strstr(line, "rtime=")) seconds = std::atof(rtime + 6);
    return pclose(tool) == 0 ? seconds : 0;
}

// Our decode loop and the tool's, one after the other in each repetition, so
// both meet the same machine load; best of the repetitions for each.
void decode(benchmark::State& state, const std::string& extension) {
    auto file = five_minutes(extension);
    if (file.empty()) {
        state.SkipWithError("no fixture");
        return;
    }
    std::vector<float> frames(2 * 4096);
    double ours = 1e9, tool = 1e9;
    for (auto _ : state) {
        auto decoder = platform::open_ffmpeg_decoder(platform::open_file_source(file, 0));
        auto start = std::chrono::steady_clock::now();
        while (decoder->read(frames.data(), 4096) > 0) {
        }
        ours = std::min(ours, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        double measured = ffmpeg_decode_seconds(file);
        state.ResumeTiming();
        if (measured <= 0) {
            state.SkipWithError("the ffmpeg tool failed");
            return;
        }
        tool = std::min(tool, measured);
    }
    state.counters["ours_s"] = ours;
    state.counters["ffmpeg_tool_s"] = tool;
    state.counters["time_vs_tool"] = ours / tool;  // goal: at most 1.1
}

void play_with_effects(benchmark::State& state) {
    auto file = five_minutes("flac");
    platform::AudioSystem audio;
    audio.init(0, 44100, platform::ClockMode::Manual);
    auto ch = audio.open_file(file);
    audio.play(ch, true);
    for (int band = 0; band < 15; ++band) {
        auto eq = audio.add_effect(ch, platform::EffectKind::ParamEq, 1);
        float centres[15] = {80, 90, 100, 120, 250, 300, 400, 500, 600, 800, 1000, 2000, 4000, 8000, 16000};
        audio.set_effect_params(eq, platform::ParamEqParams{centres[band], 20, static_cast<float>(band % 7 - 3)});
    }
    auto reverb = audio.add_effect(ch, platform::EffectKind::Reverb, 1);
    audio.set_effect_params(reverb, platform::ReverbParams{0, -6, 1500, 0.3f});
    for (auto _ : state) {
        audio.advance_ms(1000);  // one second of audio
        if (audio.activity(ch) != platform::Activity::Playing) audio.play(ch, true);
    }
    state.SetLabel("time per iteration = CPU per second of audio (decode + 15 EQ bands + reverb + mix)");
}

// What the output thread spends per second of a plain FLAC with no effects,
// and with every effect attached at the settings that leave the sound as it
// is (EQ bands at 0 dB, reverb mix at -96 dB, no echo, chorus or flanger).
void play(benchmark::State& state, bool neutral_effects) {
    auto file = five_minutes("flac");
    platform::AudioSystem audio;
    audio.init(0, 44100, platform::ClockMode::Manual);
    auto ch = audio.open_file(file);
    audio.play(ch, true);
    if (neutral_effects) {
        for (int band = 0; band < 15; ++band) audio.add_effect(ch, platform::EffectKind::ParamEq, 1);
        auto reverb = audio.add_effect(ch, platform::EffectKind::Reverb, 1);
        audio.set_effect_params(reverb, platform::ReverbParams{0, -96, 0.001f, 0.1f});
        auto echo = audio.add_effect(ch, platform::EffectKind::Echo, 1);
        audio.set_effect_params(echo, platform::EchoParams{0, 50, 500, 400, 1});
        auto chorus = audio.add_effect(ch, platform::EffectKind::Chorus, 1);
        platform::ChorusParams quiet_chorus;
        quiet_chorus.wet_dry_mix = 0;
        audio.set_effect_params(chorus, quiet_chorus);
        auto flanger = audio.add_effect(ch, platform::EffectKind::Flanger, 1);
        platform::FlangerParams quiet_flanger;
        quiet_flanger.wet_dry_mix = 0;
        audio.set_effect_params(flanger, quiet_flanger);
    }
    for (auto _ : state) {
        audio.advance_ms(1000);  // one second of audio
        if (audio.activity(ch) != platform::Activity::Playing) audio.play(ch, true);
    }
    state.SetLabel("time per iteration = CPU per second of audio");
}

// The same FLAC played in real time through SDL's dummy driver, as a player
// plays it: the device's own blocks, each rendered by an output thread that
// woke with cold caches. The process does nothing else meanwhile.
void play_on_device(benchmark::State& state) {
    auto file = five_minutes("flac");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::AudioSystem audio;
    if (!audio.init(-1, 44100) || audio.has_null_output()) {
        state.SkipWithError("the dummy driver did not open");
        return;
    }
    auto ch = audio.open_file(file);
    audio.play(ch, true);
    for (auto _ : state) {
        const double cpu = process_cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpu_ms_per_s"] = 1000 * (process_cpu_seconds() - cpu) / wall;
    }
    unsetenv("SDL_AUDIODRIVER");
}

long resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void memory_while_playing(benchmark::State& state) {
    auto file = five_minutes("mp3");
    platform::AudioSystem audio;
    audio.init(0, 44100, platform::ClockMode::Manual);
    long idle = resident_kb();
    long playing = idle;
    for (auto _ : state) {
        auto ch = audio.open_file(file);
        audio.play(ch, true);
        audio.advance_ms(10000);
        playing = std::max(playing, resident_kb());
        audio.free(ch);
    }
    state.counters["MB_above_idle"] = static_cast<double>(playing - idle) / 1024;
}

// A 1 GiB WAV from a loopback server, played to its end by the manual clock
// as fast as it downloads: the memory the stream holds stays bounded.
void memory_while_streaming(benchmark::State& state) {
    constexpr int64_t body_bytes = int64_t{1} << 30;
    std::string second(176400, '\0');
    for (size_t i = 0; i < second.size(); i += 2) second[i + 1] = static_cast<char>((i / 4) % 200 - 100);
    const std::string header = audio_test::wav_header(44100, 2, static_cast<uint32_t>(body_bytes - 44));
    audio_test::LoopbackHttpServer server(
        audio_test::LoopbackHttpServer::Body{body_bytes,
                                             [&](int64_t at, char* out, size_t size) {
                                                 for (size_t i = 0; i < size; ++i, ++at)
                                                     out[i] = at < 44 ? header[at] : second[(at - 44) % second.size()];
                                             }},
        {});
    platform::AudioSystem audio;
    audio.init(0, 44100, platform::ClockMode::Manual);
    long idle = resident_kb();
    long peak = idle;
    int64_t downloaded = 0;
    double played_s = 0;
    for (auto _ : state) {
        auto ch = audio.open_url(server.url("/song"));
        if (!ch) {
            state.SkipWithError("the stream did not open");
            return;
        }
        audio.play(ch, true);
        while (audio.activity(ch) != platform::Activity::Stopped) {
            audio.advance_ms(10000);
            peak = std::max(peak, resident_kb());
        }
        downloaded = audio.downloaded_bytes(ch);
        played_s = audio.bytes_to_seconds(ch, audio.position_bytes(ch));
        audio.free(ch);
    }
    state.counters["MB_above_idle"] = static_cast<double>(peak - idle) / 1024;
    state.counters["downloaded_MB"] = static_cast<double>(downloaded) / (1 << 20);
    state.counters["played_s"] = played_s;
}

}  // namespace

BENCHMARK_CAPTURE(decode, flac, std::string("flac"))->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(decode, mp3, std::string("mp3"))->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(decode, ogg, std::string("ogg"))->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(play_with_effects)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(play, plain, false)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK_CAPTURE(play, neutral_effects, true)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(play_on_device)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(memory_while_playing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(memory_while_streaming)->Unit(benchmark::kMillisecond)->Iterations(1);
