// The online page's widgets under large loader results, through the window
// procedure: the UI thread's part of a ranking result of 10,000 chart rows
// and 10,000 ranking words (fill, layout, first paint; goal: under 50 ms),
// and one scroll step of a strip holding 10,000 words (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "framework/window_proc.h"
#include "online/chart_list.h"
#include "online/chart_loaders.h"
#include "online/search_hooks.h"
#include "online/search_rank_strip.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

#include <memory>
#include <string>

namespace {

constexpr int rows = 10'000;

struct MainWindow {
    MainWindow() {
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
    }
    SkinWindow window;
};

// What the ranking loader hands to the UI thread, as it maps it.
RankingResult ranking_result() {
    RankingResult result;
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        result.words.push_back("word " + n);
        result.rising.push_back({.title = "title " + n, .path = n, .artist = "artist " + n, .kind = 3});
    }
    return result;
}

void BM_ApplyChartRowsAndWords(benchmark::State& state) {
    platform::start_headless_window_system({.capture_pictures = false});
    set_standard_toolkit_defaults();
    {
        MainWindow main;
        std::unique_ptr<SearchRankStrip> strip;
        OnlineHooks hooks;
        hooks.rank_strip = [&] { return strip.get(); };
        install_online_hooks(std::move(hooks));
        const auto make = [&] {
            strip = std::make_unique<SearchRankStrip>();
            chart_lists[1].create(main.window.handle(), Rect{360, 80, 330, 240}, ChartKind::RisingChart);
            strip->create(main.window.handle(), Rect{685, 4, 310, 35});
            platform::pump_pending();
        };
        const RankingResult result = ranking_result();
        make();
        show_ranking(result, "");  // the program has its fonts loaded long before
        for (auto _ : state) {
            state.PauseTiming();
            chart_lists[1].release();
            strip.reset();
            make();
            RankingResult copy = result;
            state.ResumeTiming();
            show_ranking(std::move(copy), "");
            platform::pump_pending();
        }
        if (chart_lists[1].count() != rows || strip->count() != rows) state.SkipWithError("the result was not shown");
        chart_lists[1].release();
        strip.reset();
        install_online_hooks({});
    }
    platform::stop_window_system();
}
BENCHMARK(BM_ApplyChartRowsAndWords)->Unit(benchmark::kMillisecond);

void BM_StripScrollStep(benchmark::State& state) {
    platform::start_headless_window_system({.capture_pictures = false});
    set_standard_toolkit_defaults();
    {
        MainWindow main;
        SearchRankStrip strip;
        strip.create(main.window.handle(), Rect{685, 4, 310, 35});
        for (int i = 0; i < rows; ++i) strip.add_keyword("word " + std::to_string(i));
        strip.refresh();
        strip.set_scroll_offset(-400'000);
        strip.set_focus();
        int64_t n = 0;
        for (auto _ : state) {
            const int32_t notch = n++ % 2 ? 120 : -120;
            toolkit_window_proc(main.window.hwnd(), platform::WM_MOUSEWHEEL,
                                static_cast<uintptr_t>(static_cast<uint32_t>(notch) << 16), 0);
        }
        if (strip.scroll_offset() > -399'000) state.SkipWithError("the strip did not scroll");
    }
    platform::stop_window_system();
}
BENCHMARK(BM_StripScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
