// The widget hot paths on the headless window system: invalidating one
// widget of a full main window (goal: well under 1 ms), hit testing among
// 200 widgets, and mouse moves through the window procedure.
#include <benchmark/benchmark.h>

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

// A shown 1010 x 630 window with `count` translucent widgets in a grid, the
// first of them 300 x 30.
struct MainWindow {
    explicit MainWindow(int count) {
        screen = platform::start_headless_window_system({.capture_pictures = false});
        set_standard_toolkit_defaults();
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
        for (int i = 0; i < count; ++i) {
            widgets.push_back(std::make_unique<Panel>(0xC0000000u | static_cast<uint32_t>(i * 40503)));
            const Rect r = i == 0 ? Rect{100, 100, 300, 30} : Rect{(i % 20) * 50, (i / 20) * 30 + 20, 60, 40};
            widgets.back()->attach(window.handle(), r);
            widgets.back()->repaint();
        }
        platform::pump_pending();
    }
    ~MainWindow() {
        widgets.clear();
        window.destroy();
        platform::stop_window_system();
    }

    platform::HeadlessBackend* screen = nullptr;
    SkinWindow window;
    std::vector<std::unique_ptr<Panel>> widgets;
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

}  // namespace
