// The seek bar of the main window, 1000 x 40 on a 1010 x 630 window, through
// the window procedure or its timers to the presented frame: a pointer move
// while the knob is dragged (goal: under 0.5 ms), and while a song plays a
// loading animation frame (twenty a second) and a progress step (five).
#include <benchmark/benchmark.h>

#include "cold_step.h"

#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "framework/window_proc.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "playback/loading_ring_strip.h"
#include "playback/seek_bar.h"

namespace {

// A playing window's bar, its range a pixel a unit as the main window's,
// the strip cycling. Made and dropped while the window system runs.
struct PlayingBar {
    SkinWindow window;
    SeekBar bar;

    PlayingBar() {
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
        bar.create(window.handle(), Rect{5, 546, 1000, 40},
                   {.maximum = 1000,
                    .played_colour = 0xC8FF4080,
                    .track_colour = 0x1EFFFFFF,
                    .picture = loading_ring_strip(),
                    .strip_frames = 40,
                    .animation_frames = 40});
        bar.value(457);
        bar.loading_animation(50, true);
        platform::pump_pending();
    }
};

// Each step on the playing bar, the screen's captures dropped now and then.
template <typename Step>
void run_playing(benchmark::State& state, Step step) {
    platform::HeadlessBackend* screen = platform::start_headless_window_system({.capture_pictures = false});
    set_standard_toolkit_defaults();
    {
        PlayingBar playing;
        int64_t n = 0;
        for (auto _ : state) {
            step(*screen, playing.bar, n);
            if (++n % 1024 == 0) screen->clear_captures();
        }
        if (playing.bar.loading_frame() == 0) state.SkipWithError("the animation did not run");
    }
    platform::stop_window_system();
}

void BM_SeekBarLoadingFrame(benchmark::State& state) {
    run_playing(state, [](platform::HeadlessBackend& screen, SeekBar&, int64_t) { screen.run_for(50); });
}
BENCHMARK(BM_SeekBarLoadingFrame)->Unit(benchmark::kMicrosecond);

// The same frame as the playing program meets it: every cache emptied since
// the last one.
void BM_SeekBarLoadingFrameCold(benchmark::State& state) {
    run_playing(state, [&state](platform::HeadlessBackend& screen, SeekBar&, int64_t) {
        time_cold_step(state, [&] { screen.run_for(50); });
    });
}
// Each emptying takes milliseconds: a fixed count keeps the run short.
BENCHMARK(BM_SeekBarLoadingFrameCold)->Unit(benchmark::kMicrosecond)->Iterations(1000)->UseManualTime();

// One step of the progress timer: the knob a few pixels on, back at the start
// after a while, as a song's progress moves it.
void BM_SeekBarProgressStep(benchmark::State& state) {
    run_playing(state, [](platform::HeadlessBackend& screen, SeekBar& bar, int64_t n) {
        if (n == 0) screen.run_for(50);  // the animation's first frame
        bar.value(static_cast<int32_t>(300 + (n % 100) * 3));
    });
}
BENCHMARK(BM_SeekBarProgressStep)->Unit(benchmark::kMicrosecond);

// The same step on caches emptied before each, as the program runs it.
void BM_SeekBarProgressStepCold(benchmark::State& state) {
    run_playing(state, [&state](platform::HeadlessBackend& screen, SeekBar& bar, int64_t n) {
        if (n == 0) screen.run_for(50);
        time_cold_step(state, [&] { bar.value(static_cast<int32_t>(300 + (n % 100) * 3)); });
    });
}
BENCHMARK(BM_SeekBarProgressStepCold)->Unit(benchmark::kMicrosecond)->Iterations(1000)->UseManualTime();

void BM_SeekBarDragMove(benchmark::State& state) {
    platform::HeadlessBackend* screen = platform::start_headless_window_system({.capture_pictures = false});
    set_standard_toolkit_defaults();
    {
        SkinWindow window;
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
        SeekBar bar;
        bar.create(window.handle(), Rect{5, 546, 1000, 40},
                   {.maximum = 1000, .played_colour = 0xC8FF4080, .track_colour = 0x1EFFFFFF});
        bar.value(500);
        platform::pump_pending();
        const auto at = [](int x) { return platform::pack_point(5 + x, 546 + 20); };
        toolkit_window_proc(window.hwnd(), platform::WM_MOUSEMOVE, 0, at(505));
        toolkit_window_proc(window.hwnd(), platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, at(505));
        int64_t n = 0;
        for (auto _ : state) {
            toolkit_window_proc(window.hwnd(), platform::WM_MOUSEMOVE, platform::MK_LBUTTON, at(n % 2 ? 305 : 705));
            if (++n % 1024 == 0) screen->clear_captures();
        }
        if (!bar.dragging()) state.SkipWithError("the knob was not dragged");
        toolkit_window_proc(window.hwnd(), platform::WM_LBUTTONUP, 0, at(505));
    }
    platform::stop_window_system();
}
BENCHMARK(BM_SeekBarDragMove)->Unit(benchmark::kMicrosecond);

}  // namespace
