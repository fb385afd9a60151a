// One pointer move over a result list of 100,000 songs, through the window
// procedure to the presented frame: the search panel's list on a 1010 x 630
// window, the highlight moving between two rows (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "framework/window_proc.h"
#include "online/online_song_list.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"

namespace {

void BM_ResultListMouseMove(benchmark::State& state) {
    platform::HeadlessBackend* screen = platform::start_headless_window_system({.capture_pictures = false});
    set_standard_toolkit_defaults();
    {
        SkinWindow window;
        window.create({.rect = Rect{0, 0, 1010, 630}, .style = 0, .background_colour = 0x303030, .frame = 1});
        window.visible(true);
        window.refresh_all();
        OnlineSongList list;
        list.create(window.handle(), Rect{5, 65, 690, 360}, true, false, 40, "");
        for (int i = 0; i < 100'000; ++i)
            list.add_item({.title = "song " + std::to_string(i),
                           .artist = "artist",
                           .path = std::to_string(i),
                           .album = "album",
                           .kind = 3});
        list.refresh();
        list.scroll_to(-2'000'000);  // somewhere in the middle
        platform::pump_pending();
        const auto at = [](int y) { return platform::pack_point(5 + 100, 65 + y); };
        int64_t n = 0;
        for (auto _ : state) {
            toolkit_window_proc(window.hwnd(), platform::WM_MOUSEMOVE, 0, at(n % 2 ? 60 : 260));
            if (++n % 1024 == 0) screen->clear_captures();
        }
        if (list.selected_index() == 0) state.SkipWithError("no row was selected");
    }
    platform::stop_window_system();
}
BENCHMARK(BM_ResultListMouseMove)->Unit(benchmark::kMicrosecond);

}  // namespace
