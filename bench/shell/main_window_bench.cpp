// Start to the main window on screen. In process: create_main_window on the
// headless window system (database, settings, window, widget set, loader,
// first present). The real program: from spawning it to the X server
// mapping a window titled "Doumi music", warm (one start first fills the
// caches and lays out the folder); needs DISPLAY, e.g. under xvfb-run.
#include "framework/fonts.h"
#include "framework/skin_resources.h"
#include "framework/toolkit_defaults.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "shell/app.h"
#include "shell/main_window.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Last: Xlib's macros would otherwise clash with the names above.
#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace {

// The built program folder, beside the benchmarks' own.
const fs::path built_program = platform::program_folder().parent_path() / "bin";

fs::path fresh_folder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void CreateMainWindowHeadless(benchmark::State& state) {
    const fs::path skin = built_program / "BIN/res/index.skn";
    if (!fs::exists(skin)) {
        state.SkipWithError("build the skin_package target first");
        return;
    }
    const fs::path folder = fresh_folder("player-bench-main-window");
    platform::set_program_folder(folder);
    platform::HeadlessOptions options;
    options.capture_pictures = false;
    platform::start_headless_window_system(options);
    set_standard_toolkit_defaults();
    init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
    load_shared_skin_images(skin.string());
    install_shell_library_hooks();
    for (auto _ : state) {
        create_main_window();
        platform::pump_pending();
        state.PauseTiming();
        main_window.destroy();
        music_db.close();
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

pid_t spawn_player(const fs::path& folder, const fs::path& runtime) {
    std::vector<std::string> environment = {
        std::string("DISPLAY=") + std::getenv("DISPLAY"), "XDG_RUNTIME_DIR=" + runtime.string(),
        "SDL_AUDIODRIVER=dummy", "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (runtime / "no-bus").string(),
        "HOME=" + runtime.string(), "PATH=/usr/bin:/bin"};
    if (const char* authority = std::getenv("XAUTHORITY")) environment.push_back(std::string("XAUTHORITY=") + authority);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = (folder / "player").string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    return posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
}

// One start: the seconds until the main window was mapped, or -1.
double start_once(Display* display, const fs::path& folder, const fs::path& runtime) {
    XSync(display, True);  // drop what earlier starts left
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn_player(folder, runtime);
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
    for (const char* file : {"player", "BIN/res/index.skn", "Player.so", "Audio.so"}) {
        fs::create_directories((folder / file).parent_path());
        fs::copy_file(built_program / file, folder / file);
    }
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
