// The real program at rest once the loading behind the splash has ended
// (about 5 s after start), nothing playing: its proportional memory (PSS)
// and the share of one core it takes with the window shown and minimised.
// Needs DISPLAY, e.g. under xvfb-run. Goals: PSS at most 29.7 MiB; CPU under
// 0.1% of a core either way.
#include "platform/program_path.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path built_program = platform::program_folder().parent_path() / "bin";

double pss_mib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long kib = 0;
    while (in >> key) {
        if (key == "Pss:" && in >> kib) return kib / 1024.0;
        in.ignore(1 << 16, '\n');
    }
    return -1;
}

// User plus system clock ticks the process has used.
long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// Percent of one core over `seconds` of rest.
double idle_cpu_percent(pid_t pid, int seconds) {
    const long before = cpu_ticks(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 100.0 * static_cast<double>(cpu_ticks(pid) - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
}

void PlayerIdleAfterLoading(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("player-bench-idle-" + std::to_string(getpid()));
    fs::remove_all(folder);
    for (const char* file : {"player", "BIN/res/index.skn", "Player.so", "Audio.so"}) {
        fs::create_directories((folder / file).parent_path());
        fs::copy_file(built_program / file, folder / file);
    }
    fs::create_directories(folder / "runtime");
    std::vector<std::string> environment = {std::string("DISPLAY=") + display,
                                            "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
                                            "SDL_AUDIODRIVER=dummy",
                                            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder / "no-bus").string(),
                                            "HOME=" + folder.string(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = (folder / "player").string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        state.SkipWithError("the player did not start");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(6));  // fade-in, three waits, panels
    for (auto _ : state) {
        state.counters["pss_mib"] = pss_mib(pid);
        state.counters["cpu_shown_percent"] = idle_cpu_percent(pid, 5);
        std::system("xdotool search --name 'Doumi music' windowminimize >/dev/null 2>&1");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        state.counters["cpu_minimised_percent"] = idle_cpu_percent(pid, 5);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    fs::remove_all(folder);
}
BENCHMARK(PlayerIdleAfterLoading)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
