// The widget hot paths on the headless window system: invalidating one
// widget of a full main window (goal: well under 1 ms), a playing window's
// per-frame change of a small area among paged widgets, hit testing among
// 200 widgets, mouse moves through the window procedure, and a playing
// window's wake: its timers' ticks taken from the queue and delivered.
#include <benchmark/benchmark.h>

#include "../cold_step.h"

#include "framework/depth_list.h"
#include "framework/draw.h"
#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "framework/window_proc.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "widgets/widget.h"

#include <memory>
#include <vector>

namespace {

class Panel : public Widget {
public:
    explicit Panel(ARGB colour) : colour_(colour) {}

protected:
    void paint(platform::Graphics& g) override { fill_rect(&g, colour_, 0, 0, width(), height()); }

private:
    ARGB colour_;
};

// A shown 1010 x 630 window on a headless screen, and the widgets put on it.
template <typename W>
struct ShownWindow {
    explicit ShownWindow(platform::HeadlessOptions options, bool layered = false) {
        screen = platform::start_headless_window_system(options);
        set_standard_toolkit_defaults();
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        if (layered) window.set_layered(true);
        window.visible(true);
    }
    ~ShownWindow() {
        widgets.clear();
        window.destroy();
        platform::stop_window_system();
    }

    platform::HeadlessBackend* screen = nullptr;
    SkinWindow window;
    std::vector<std::unique_ptr<W>> widgets;
};

// `count` translucent widgets in a grid, the first of them 300 x 30.
struct MainWindow : ShownWindow<Panel> {
    explicit MainWindow(int count) : ShownWindow({.capture_pictures = false}) {
        window.refresh_all();
        for (int i = 0; i < count; ++i) {
            widgets.push_back(std::make_unique<Panel>(0xC0000000u | static_cast<uint32_t>(i * 40503)));
            const Rect r = i == 0 ? Rect{100, 100, 300, 30} : Rect{(i % 20) * 50, (i / 20) * 30 + 20, 60, 40};
            widgets.back()->attach(window.handle(), r);
            widgets.back()->repaint();
        }
        platform::pump_pending();
    }
};

void BM_InvalidateOneOf40(benchmark::State& state) {
    MainWindow main(40);
    int64_t n = 0;
    for (auto _ : state) {
        main.widgets[0]->invalidate();
        if (++n % 1024 == 0) main.screen->clear_captures();
    }
}
BENCHMARK(BM_InvalidateOneOf40)->Unit(benchmark::kMicrosecond);

// A layered 1010 x 630 window built as the player's is: six pages of 30
// small widgets each, four of the pages hidden, and a 200 x 12 meter over
// the shown ones.
struct PagedWindow : ShownWindow<Panel> {
    PagedWindow() : ShownWindow({.capture_pictures = false}, true) {
        window.refresh_all();
        for (int page = 0; page < 6; ++page) {
            pages.push_back(std::make_unique<Panel>(0x20000000u));
            pages.back()->attach(window.handle(), {0, 40, 1010, 540}, {}, false, page < 2);
            for (int i = 0; i < 30; ++i) {
                widgets.push_back(std::make_unique<Panel>(0xC0000000u | static_cast<uint32_t>(i * 40503)));
                widgets.back()->attach(pages.back()->handle(), {(i % 10) * 100, (i / 10) * 60 + page * 10, 90, 50});
            }
        }
        meter = std::make_unique<Panel>(0xFF40C040u);
        meter->attach(window.handle(), {700, 600, 200, 12});
        window.refresh_all();
        platform::pump_pending();
    }
    // The pages' widgets go before the pages that hold them.
    ~PagedWindow() {
        meter.reset();
        widgets.clear();
        pages.clear();
    }

    std::vector<std::unique_ptr<Panel>> pages;
    std::unique_ptr<Panel> meter;
};

// What one meter frame costs: a few of its bars painted, composed and shown.
void BM_InvalidateWithinAmongPagedWidgets(benchmark::State& state) {
    PagedWindow main;
    int64_t n = 0;
    for (auto _ : state) {
        main.meter->invalidate_within({static_cast<int32_t>(n % 10) * 20, 0, 20, 12});
        if (++n % 1024 == 0) main.screen->clear_captures();
    }
}
BENCHMARK(BM_InvalidateWithinAmongPagedWidgets)->Unit(benchmark::kMicrosecond);

void BM_InvalidateAmongPagedWidgets(benchmark::State& state) {
    PagedWindow main;
    int64_t n = 0;
    for (auto _ : state) {
        main.meter->invalidate();
        if (++n % 1024 == 0) main.screen->clear_captures();
    }
}
BENCHMARK(BM_InvalidateAmongPagedWidgets)->Unit(benchmark::kMicrosecond);

void BM_HitTest10000Points200Widgets(benchmark::State& state) {
    MainWindow main(200);
    for (auto _ : state) {
        Handle found = 0;
        for (int i = 0; i < 10000; ++i) found ^= widget_at_point(main.window.handle(), {(i * 37) % 1010, (i * 53) % 630});
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_HitTest10000Points200Widgets)->Unit(benchmark::kMillisecond);

void BM_Dispatch10000MouseMoves(benchmark::State& state) {
    MainWindow main(200);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            toolkit_window_proc(main.window.hwnd(), platform::WM_MOUSEMOVE, 0,
                                platform::pack_point((i * 7) % 1010, (i * 3) % 630));
    }
}
BENCHMARK(BM_Dispatch10000MouseMoves)->Unit(benchmark::kMillisecond);

// A widget with the playing window's timers (the meter's 30 ms, the seek
// bar's 50, the spectrum's 100 and the progress' 200), on the real backend's
// 10 ms grid, whose ticks only count.
class Ticking : public Widget {
public:
    int64_t ticks = 0;

protected:
    void on_timer(const TimerEvent&) override { ++ticks; }
};

struct PlayingTimers : ShownWindow<Ticking> {
    PlayingTimers() : ShownWindow({.capture_pictures = false, .timer_slack_ms = 10}) {
        for (int i = 0; i < 4; ++i) {
            widgets.push_back(std::make_unique<Ticking>());
            widgets.back()->attach(window.handle(), {i * 100, 0, 90, 30});
        }
        const int32_t periods[] = {30, 50, 100, 200};
        for (int i = 0; i < 4; ++i) widgets[static_cast<size_t>(i)]->start_timer(170 + i, periods[i]);
        platform::pump_pending();
    }
};

// One wake of the loop every 30 ms: what came due taken from the queue and
// handed to its widget, warm and with the caches emptied before each.
void timer_wakes(benchmark::State& state, bool cold) {
    PlayingTimers playing;
    for (auto _ : state) {
        if (cold) time_cold_step(state, [&] { playing.screen->run_for(30); });
        else playing.screen->run_for(30);
    }
    state.counters["ticks_per_wake"] =
        static_cast<double>(playing.widgets[0]->ticks + playing.widgets[1]->ticks + playing.widgets[2]->ticks +
                            playing.widgets[3]->ticks) /
        static_cast<double>(state.iterations());
}
void BM_TimerWake(benchmark::State& state) { timer_wakes(state, false); }
void BM_TimerWakeCold(benchmark::State& state) { timer_wakes(state, true); }
BENCHMARK(BM_TimerWake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerWakeCold)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseManualTime();

}  // namespace
