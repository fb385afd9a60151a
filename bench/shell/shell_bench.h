// What the shell benchmarks share: the shell on the headless window system
// with the built skin, and the real program, a copy of the built one in a
// fresh folder started as a user would, with no session bus, SDL's dummy
// audio and a runtime folder of its own (needs DISPLAY).
#pragma once

#include "framework/fonts.h"
#include "framework/skin_resources.h"
#include "framework/toolkit_defaults.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "shell/app.h"

#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace shell_bench {

namespace fs = std::filesystem;

// The built program folder, beside the benchmarks' own (read before any
// benchmark moves the program folder).
inline const fs::path built_program = platform::program_folder().parent_path() / "bin";

// An empty folder under the temp folder, named for this process.
inline fs::path fresh_folder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// For create_main_window: the headless window system, the toolkit's defaults,
// the fonts, the built skin's shared pictures and the shell's library hooks.
// False, starting nothing, when the skin is not built.
inline bool start_headless_shell() {
    const fs::path skin = built_program / "BIN/res/index.skn";
    if (!fs::exists(skin)) return false;
    platform::HeadlessOptions options;
    options.capture_pictures = false;
    platform::start_headless_window_system(options);
    set_standard_toolkit_defaults();
    init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
    load_shared_skin_images(skin.string());
    install_shell_library_hooks();
    return true;
}

// The program, its skin and its libraries, as a user's folder holds them.
inline void copy_built_program(const fs::path& folder) {
    for (const char* file : {"player", "BIN/res/index.skn", "Player.so", "Audio.so"}) {
        fs::create_directories((folder / file).parent_path());
        fs::copy_file(built_program / file, folder / file, fs::copy_options::overwrite_existing);
    }
}

// Starts folder/player with `runtime` as its home and runtime folder; its
// process id, or -1.
inline pid_t spawn_player(const fs::path& folder, const fs::path& runtime) {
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

// One figure of a running process's memory in MiB, as its smaps_rollup
// names it ("Pss:", "Pss_Anon:"), or -1.
inline double rollup_mib(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long kib = 0;
    while (in >> key) {
        if (key == name && in >> kib) return kib / 1024.0;
        in.ignore(1 << 16, '\n');
    }
    return -1;
}

// A running process's proportional memory (PSS), or -1.
inline double pss_mib(pid_t pid) { return rollup_mib(pid, "Pss:"); }

// Nanoseconds the process's threads have run, to the scheduler's own count
// (clock ticks would be too coarse for a tenth of a percent).
inline double cpu_ns(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns) total += ns;
    }
    return total;
}

}  // namespace shell_bench
