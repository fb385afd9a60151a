// The lyric view's own work: reading a 5,000-line LRC into the view, a poll
// tick that changes nothing, and one second of following a playing song
// (100 ticks of 10 ms with the repaints they cause) in a headless window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "../../tests/playback/test_tones.h"
#include "framework/fonts.h"
#include "framework/skin_window.h"
#include "platform/code_page.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "playback/lyric_view.h"

namespace {

// `count` lines `step_ms` apart, each a typical line: twelve Chinese characters and a number.
std::string lrc_text(int count, int step_ms) {
    std::string lrc = "[ti:稻香]\n[ar:周杰伦]\n[offset:0]\n";
    for (int i = 0; i < count; ++i) {
        const int ms = 1000 + i * step_ms;
        char tag[32];
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", ms / 60000, ms / 1000 % 60, ms / 10 % 100);
        lrc += tag + std::string("还记得你说家是唯一的城堡 ") + std::to_string(i) + "\r\n";
    }
    return lrc;
}

// Argument 0: the file in UTF-8; 1: in GBK.
void BM_ReadLrc5000Lines(benchmark::State& state) {
    const std::string utf8 = lrc_text(5000, 1000);
    const std::string bytes = state.range(0) == 0 ? utf8 : platform::utf8_to_gb18030(utf8);
    for (auto _ : state) {
        lyric_view.clear_lines();
        lyric_view.parse_lrc(bytes, 0);
        benchmark::DoNotOptimize(lyric_view.lines().data());
    }
    state.SetLabel(state.range(0) == 0 ? "UTF-8" : "GBK");
    state.counters["lines"] = static_cast<double>(lyric_view.lines().size());
    state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024;
    lyric_view.clear_lines();
}
BENCHMARK(BM_ReadLrc5000Lines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A main window holding the view at its now-playing size, a song playing on
// the null output under the manual clock, and its lyric loaded.
class FollowingSong {
public:
    FollowingSong() {
        platform::start_headless_window_system({.capture_pictures = false});
        init_fonts();
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
        audio_engine.use_manual_clock(true);
        audio_engine.init(0);
        channel = audio_engine.open_stream({}, silent_wav(240));
        audio_engine.play(channel);
        lyric_view.create(window.handle(), {1, 250, 1010 - 300, 630 - 400}, "Doumi");
        lyric_view.parse_lrc(lrc_text(60, 3500), channel);
        platform::pump_pending();
    }
    ~FollowingSong() {
        lyric_view.destroy();
        audio_engine.stop_and_free(channel);
        audio_engine.shutdown();
        window.destroy();
        platform::stop_window_system();
    }
    void tick() { lyric_view.dispatch(WidgetEvent::Timer, LyricView::poll_timer_key, 0); }

    SkinWindow window;
    AudioEngine::Channel channel = 0;
};

void BM_PollTickWithoutChange(benchmark::State& state) {
    FollowingSong song;
    audio_engine.system().advance_ms(20000);
    audio_engine.pause(song.channel);
    song.tick();
    for (auto _ : state) song.tick();
    state.counters["index"] = lyric_view.current_index();
}
BENCHMARK(BM_PollTickWithoutChange)->Unit(benchmark::kMicrosecond);

// One iteration is one second of the song; its time counts only the view's
// ticks and the repaints they cause (the audio layer's mixing is left out), so
// the time over 1 s is the share of a core the view takes while it follows.
void BM_FollowOneSecondOfSong(benchmark::State& state) {
    FollowingSong song;
    int64_t repaints = 0;
    for (auto _ : state) {
        std::chrono::steady_clock::duration view_time{};
        for (int i = 0; i < 100; ++i) {
            audio_engine.system().advance_ms(LyricView::poll_interval_ms);
            const int32_t before = lyric_view.scroll_px();
            const auto start = std::chrono::steady_clock::now();
            song.tick();
            view_time += std::chrono::steady_clock::now() - start;
            repaints += lyric_view.scroll_px() != before ? 1 : 0;
        }
        if (lyric_view.current_index() >= 55) audio_engine.set_position(song.channel, 0);
        state.SetIterationTime(std::chrono::duration<double>(view_time).count());
    }
    state.counters["repaints_per_second"] = static_cast<double>(repaints) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FollowOneSecondOfSong)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
