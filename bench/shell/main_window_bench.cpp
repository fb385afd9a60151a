// Start to the main window on screen. In process: create_main_window on the
// headless window system (database, settings, window, widget set, loader,
// first present). The real program: from spawning it to the X server
// mapping a window titled "Doumi music", warm (one start first fills the
// caches and lays out the folder); needs DISPLAY, e.g. under xvfb-run.
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "platform/window/window_system.h"
#include "shell/main_window.h"
#include "shell_bench.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>

// Last: Xlib's macros would otherwise clash with the names above.
#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace {

using shell_bench::fresh_folder;

void CreateMainWindowHeadless(benchmark::State& state) {
    const fs::path folder = fresh_folder("player-bench-main-window");
    platform::set_program_folder(folder);
    if (!shell_bench::start_headless_shell()) {
        state.SkipWithError("build the skin_package target first");
        return;
    }
    for (auto _ : state) {
        create_main_window();
        platform::pump_pending();
        state.PauseTiming();
        destroy_main_window();
        close_music_db();
        state.ResumeTiming();
    }
    platform::stop_window_system();
    fs::remove_all(folder);
}
BENCHMARK(CreateMainWindowHeadless)->Unit(benchmark::kMillisecond);

// Waits for the X server to map a top-level window titled "Doumi music".
bool wait_for_main_window_map(Display* display, std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) continue;
            char* name = nullptr;
            const bool main = XFetchName(display, event.xmap.window, &name) && name &&
                              std::string(name) == "Doumi music";
            if (name) XFree(name);
            if (main) return true;
        }
        usleep(200);
    }
    return false;
}

// One start: the seconds until the main window was mapped, or -1.
double start_once(Display* display, const fs::path& folder, const fs::path& runtime) {
    XSync(display, True);  // drop what earlier starts left
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = shell_bench::spawn_player(folder, runtime);
    if (pid <= 0) return -1;
    const bool mapped = wait_for_main_window_map(display, start + std::chrono::seconds(20));
    const auto end = std::chrono::steady_clock::now();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return mapped ? std::chrono::duration<double>(end - start).count() : -1;
}

void PlayerStartToMainWindowMapped(benchmark::State& state) {
    Display* display = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    if (!display) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const fs::path folder = fresh_folder("player-bench-start"), runtime = fresh_folder("player-bench-runtime");
    shell_bench::copy_built_program(folder);
    if (start_once(display, folder, runtime) < 0) state.SkipWithError("the player showed no main window");
    for (auto _ : state) {
        const double seconds = start_once(display, folder, runtime);
        if (seconds < 0) {
            state.SkipWithError("the player showed no main window");
            break;
        }
        state.SetIterationTime(seconds);
    }
    XCloseDisplay(display);
    fs::remove_all(folder);
    fs::remove_all(runtime);
}
BENCHMARK(PlayerStartToMainWindowMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
