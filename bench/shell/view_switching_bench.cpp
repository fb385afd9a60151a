// Showing the now-playing view: switch_view(1) up to the presented frame,
// with the playing singer's picture in the album cache, on the headless
// window system over the main window as create_main_window builds it. Each
// round goes back to the online page untimed, so every showing builds the
// view afresh.
#include "framework/fonts.h"
#include "framework/image.h"
#include "framework/skin_resources.h"
#include "framework/toolkit_defaults.h"
#include "library/player_state.h"
#include "library/song_list_database.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "playback/album_cache.h"
#include "shell/app.h"
#include "shell/main_widgets.h"
#include "shell/main_window.h"
#include "shell/view_switching.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path built_program = platform::program_folder().parent_path() / "bin";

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
    const fs::path skin = built_program / "BIN/res/index.skn";
    if (!fs::exists(skin)) {
        state.SkipWithError("build the skin_package target first");
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("player-bench-views-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "BIN/config");
    platform::set_program_folder(folder);
    platform::HeadlessOptions options;
    options.capture_pictures = false;
    platform::start_headless_window_system(options);
    set_standard_toolkit_defaults();
    init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
    load_shared_skin_images(skin.string());
    install_shell_library_hooks();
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
    main_window.destroy();
    music_db.close();
    platform::stop_window_system();
    platform::set_program_folder({});
    fs::remove_all(folder);
}
BENCHMARK(SwitchViewToNowPlaying)->Unit(benchmark::kMillisecond);

}  // namespace
