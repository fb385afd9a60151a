// The now-playing panels on the headless window system over a playing tone
// (null output): one paint of each panel (goal: under 1 ms), and the CPU the
// UI thread and the mixing take while the spectrum (30 ms ticks), the level
// meter and the turning disc are visible (goal: under 1% of one core),
// reported as cpu_percent of the played time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <string>

#include "../../tests/playback/test_tones.h"
#include "../cold_step.h"
#include "framework/depth_list.h"
#include "framework/fonts.h"
#include "framework/image.h"
#include "framework/skin_package.h"
#include "framework/skin_resources.h"
#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "playback/album_panel.h"
#include "playback/album_pictures.h"
#include "playback/audio_engine.h"
#include "playback/level_meter.h"
#include "playback/spectrum_panel.h"

namespace {

std::string solid_png(int w, int h, uint32_t argb) {
    Image picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.set_straight_pixel(x, y, argb ^ static_cast<uint32_t>(x * 7 + y * 131));
    return image_to_bytes(&picture);
}

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A 440 Hz tone whose loudness swells and fades 1.4 times a second, as
// music's does: the level meter's picture changes every few frames.
std::string swelling_tone_wav(int frames) {
    return stereo_wav(frames, [](int i) {
        const double t = i / 44100.0;
        return 0.6 * std::abs(std::sin(2 * M_PI * 0.7 * t)) * std::sin(2 * M_PI * 440 * t);
    });
}

// The main window's panels, shown, over a playing tone (a steady one unless given).
struct NowPlaying {
    explicit NowPlaying(const std::string& song = tone_wav(44100 * 30, 16000.0 / 32767, 440)) {
        screen = platform::start_headless_window_system({.capture_pictures = false});
        set_standard_toolkit_defaults();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
        skin_resources.package.set_contents("bench");
        for (auto [name, w, h] : {std::tuple{"\\icons\\logo2.png", 64, 64}, std::tuple{"\\a\\01.png", 250, 242},
                                  std::tuple{"\\a\\03.png", 220, 220}, std::tuple{"\\a\\1.png", 98, 250},
                                  std::tuple{"\\a\\0.png", 98, 250}})
            skin_resources.package.add_entry(name, SkinPackage::pack_payload(solid_png(w, h, 0xFF3060A0)));
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
        app_info.title = "Player";

        audio_engine.use_manual_clock(true);
        audio_engine.init(0, 44100);
        player_state.channel = static_cast<int32_t>(audio_engine.open_stream({}, song));
        player_state.source_type = static_cast<int32_t>(SongSource::P2P);  // 30 ms spectrum ticks
        audio_engine.play(static_cast<AudioEngine::Channel>(player_state.channel));
        audio_engine.system().advance_ms(100);

        album_panel.create(window.handle(), {0, 40, 710, 250}, "Player", 1);
        album_panel.set_cover(prepare_album_pictures(solid_png(300, 300, 0xFFC08040), {}).panel, "Singer", 320);
        album_panel.set_playing(1);
        spectrum_panel.create(window.handle(), {710, 40, 299, 45}, {.peak_hold_ticks = 30}, 1);
        spectrum_panel.run_refresh(0);
        meter.create(window.handle(), {5, 5, 110, 30}, static_cast<int32_t>(LevelMeterMode::Dots), true);
        meter.run(0);
        platform::pump_pending();
    }
    ~NowPlaying() {
        meter.destroy();
        spectrum_panel.destroy();
        album_panel.destroy();
        audio_engine.free_stream(static_cast<AudioEngine::Channel>(player_state.channel));
        window.destroy();
        platform::stop_window_system();
        skin_resources.package.release();
    }
    // Plays `ms` of the song with every panel's timers, in 10 ms steps.
    void play(int ms) {
        for (int t = 0; t < ms; t += 10) {
            audio_engine.system().advance_ms(10);
            screen->run_for(10);
        }
    }

    platform::HeadlessBackend* screen = nullptr;
    SkinWindow window;
    LevelMeter meter;
};

// Argument 1: the disc turns in record mode; 0: the album panel shows the cover.
void BM_PanelsWhilePlaying(benchmark::State& state) {
    NowPlaying now;
    if (state.range(0) == 0) album_panel.set_display_mode(static_cast<int32_t>(AlbumMode::Cover));
    constexpr int played_ms = 2000;
    double cpu = 0;
    for (auto _ : state) {
        const double before = cpu_seconds();
        now.play(played_ms);
        cpu += cpu_seconds() - before;
    }
    state.counters["cpu_percent"] = cpu / (static_cast<double>(state.iterations()) * played_ms / 1000.0) * 100.0;
}
BENCHMARK(BM_PanelsWhilePlaying)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(0);

void BM_PaintAlbumPanel(benchmark::State& state) {
    NowPlaying now;
    album_panel.set_display_mode(static_cast<int32_t>(AlbumMode::Cover));
    for (auto _ : state) album_panel.repaint(false, true);
}
BENCHMARK(BM_PaintAlbumPanel)->Unit(benchmark::kMicrosecond);

void BM_PaintSpectrumPanel(benchmark::State& state) {
    NowPlaying now;
    for (auto _ : state) spectrum_panel.repaint(false, true);
}
BENCHMARK(BM_PaintSpectrumPanel)->Unit(benchmark::kMicrosecond);

void BM_PaintLevelMeterColumns(benchmark::State& state) {
    NowPlaying now;
    LevelMeter columns;
    columns.create(now.window.handle(), {387, 130, 110, 260}, static_cast<int32_t>(LevelMeterMode::Columns), true);
    now.play(60);
    for (auto _ : state) columns.repaint(false, true);
    columns.destroy();
}
BENCHMARK(BM_PaintLevelMeterColumns)->Unit(benchmark::kMicrosecond);

// One tick of the main window's meter (Dots, as the player starts it) every
// 30 ms of a swelling tone: the levels read, and the dots painted, composed
// and shown when they changed.
void BM_LevelMeterTicks(benchmark::State& state) {
    NowPlaying now(swelling_tone_wav(44100 * 30));
    for (auto _ : state) {
        audio_engine.system().advance_ms(LevelMeter::interval_ms);
        send_widget_event(now.meter.handle(), WidgetEvent::Timer, LevelMeter::timer_key, 0);
    }
}
BENCHMARK(BM_LevelMeterTicks)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The same tick with the caches emptied before it, as after the 30 ms the
// rest of the machine had; the mixing in between is not timed.
void BM_LevelMeterTicksCold(benchmark::State& state) {
    NowPlaying now(swelling_tone_wav(44100 * 30));
    for (auto _ : state) {
        audio_engine.system().advance_ms(LevelMeter::interval_ms);
        time_cold_step(state, [&] { send_widget_event(now.meter.handle(), WidgetEvent::Timer, LevelMeter::timer_key, 0); });
    }
}
BENCHMARK(BM_LevelMeterTicksCold)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseManualTime();

// One frame of the spectrum as a local song draws it, every 100 ms of a
// swelling tone: the magnitudes read (a new transform each frame), the bars
// moved, painted, composed and shown. The mixing in between is not timed.
void BM_SpectrumTicks(benchmark::State& state) {
    NowPlaying now(swelling_tone_wav(44100 * 30));
    for (auto _ : state) {
        state.PauseTiming();
        audio_engine.system().advance_ms(100);
        state.ResumeTiming();
        send_widget_event(spectrum_panel.handle(), WidgetEvent::Timer, SpectrumPanel::timer_key, 0);
    }
}
BENCHMARK(BM_SpectrumTicks)->Unit(benchmark::kMicrosecond)->Iterations(250);

void BM_PaintGreeting(benchmark::State& state) {
    NowPlaying now;
    spectrum_panel.run_refresh(1);
    for (auto _ : state) spectrum_panel.repaint(false, true);
}
BENCHMARK(BM_PaintGreeting)->Unit(benchmark::kMicrosecond);

}  // namespace
