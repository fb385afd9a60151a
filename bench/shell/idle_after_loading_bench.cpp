// The real program at rest once the loading behind the splash has ended
// (about 5 s after start) and the idle audio output has parked (2 s later),
// nothing playing: its proportional memory (PSS) and the share of one core
// it takes with the window shown and minimised. Needs DISPLAY, e.g. under
// xvfb-run. Goals: PSS at most 29.7 MiB; CPU under 0.1% of a core either way.
#include "shell_bench.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Percent of one core over `seconds` of rest.
double idle_cpu_percent(pid_t pid, int seconds) {
    const double before = shell_bench::cpu_ns(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 100.0 * (shell_bench::cpu_ns(pid) - before) / (seconds * 1e9);
}

void PlayerIdleAfterLoading(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    const fs::path folder = shell_bench::fresh_folder("player-bench-idle");
    shell_bench::copy_built_program(folder);
    fs::create_directories(folder / "runtime");
    const pid_t pid = shell_bench::spawn_player(folder, folder / "runtime");
    if (pid <= 0) {
        state.SkipWithError("the player did not start");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(9));  // fade-in, three waits, panels, the output parked
    for (auto _ : state) {
        state.counters["pss_mib"] = shell_bench::pss_mib(pid);
        state.counters["cpu_shown_percent"] = idle_cpu_percent(pid, 10);
        std::system("xdotool search --name 'Doumi music' windowminimize >/dev/null 2>&1");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        state.counters["cpu_minimised_percent"] = idle_cpu_percent(pid, 10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    fs::remove_all(folder);
}
BENCHMARK(PlayerIdleAfterLoading)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
