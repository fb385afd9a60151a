// A pointer move while the seek bar's knob is dragged, through the window
// procedure to the presented frame: the bar of the main window, 1000 x 40 on
// a 1010 x 630 window (goal: under 0.5 ms).
#include <benchmark/benchmark.h>

#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "framework/window_proc.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "playback/seek_bar.h"

namespace {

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
