// Showing the now-playing view: switch_view(1) up to the presented frame,
// with the playing singer's picture in the album cache, on the headless
// window system over the main window as create_main_window builds it. Each
// round goes back to the online page untimed, so every showing builds the
// view afresh.
#include "framework/image.h"
#include "library/player_state.h"
#include "library/song_list_database.h"
#include "platform/window/window_system.h"
#include "playback/album_cache.h"
#include "shell/main_widgets.h"
#include "shell/main_window.h"
#include "shell/view_switching.h"
#include "shell_bench.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A 500 x 500 noisy picture, as large as a real cover.
std::string cover_picture() {
    Image picture(500, 500);
    uint32_t noise = 99;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x) {
            noise = noise * 1103515245 + 12345;
            picture.set_straight_pixel(x, y, 0xFF000000 | (noise >> 8));
        }
    return image_to_bytes(&picture);
}

void SwitchViewToNowPlaying(benchmark::State& state) {
    const fs::path folder = shell_bench::fresh_folder("player-bench-views");
    fs::create_directories(folder / "BIN/config");
    platform::set_program_folder(folder);
    if (!shell_bench::start_headless_shell()) {
        state.SkipWithError("build the skin_package target first");
        return;
    }
    create_main_window();
    show_main_panels_and_controls();
    platform::pump_pending();
    if (!store_album_picture("singer", cover_picture())) state.SkipWithError("the album cache is not writable");
    player_state.singer = "singer";
    for (auto _ : state) {
        switch_view(1);
        platform::pump_pending();
        state.PauseTiming();
        switch_view(0);
        platform::pump_pending();
        state.ResumeTiming();
    }
    player_state = {};
    destroy_main_window();
    close_music_db();
    platform::stop_window_system();
    platform::set_program_folder({});
    fs::remove_all(folder);
}
BENCHMARK(SwitchViewToNowPlaying)->Unit(benchmark::kMillisecond);

}  // namespace
