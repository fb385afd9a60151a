// The real player beside audacious, each alone on one private Xvfb
// (1280x800, no window manager), the programs taking turns run by run, once
// with SDL's dummy audio for both and once against a PulseAudio server of the
// benchmark's own with a null sink (as users run a sound server; skipped
// where pulseaudio is not installed); medians over the runs:
//  - playing a 5-minute FLAC for 30 s with the main window shown, no session
//    bus (3 runs): the share of one core the program's process tree takes,
//    and the X server's share meanwhile. Goals: at most 0.5x audacious; the
//    X server's share at most audacious's. With the sound server, also the
//    time from the player's play command (once the double click's xdotool
//    has returned) to the first sound in the null sink, read from its monitor.
//  - at rest with the main window shown, nothing playing, on a private
//    session bus (5 runs): PSS 5 s and 30 s after the window maps, with its
//    anonymous part (heap, buffers, relocated library data), and RSS at 5 s.
//    Goal: PSS at most audacious's, with either sound.
// Beside them runs the wake floor (wake_floor.cpp): the player's wake-ups
// and presents with no work, the part of the CPU figure no drawing or
// decoding change can lower.
// Each figure is printed for each program, with the ratio. PLAYER_BENCH_BEFORE names
// a folder holding another build (player, BIN/res/index.skn, Player.so,
// Audio.so) to measure beside them, e.g. the one before a change.
// Needs Xvfb, dbus-daemon, xdotool, the ffmpeg tool and audacious (with its
// SDL and PulseAudio outputs); pulseaudio and parec for the sound server half.
#include "shell/song_list_file.h"
#include "shell_bench.h"

// Before Xlib (in the session's header), whose macros clash with names above.
#include "platform/window/xvfb_session.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using shell_bench::cpu_ns;
using shell_bench::pss_mib;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// PLAYER_BENCH_RUNS asks for another number of runs than the given one.
int runs(int unless_told) {
    const char* asked = std::getenv("PLAYER_BENCH_RUNS");
    const int number = asked ? std::atoi(asked) : 0;
    return number > 0 ? number : unless_told;
}
constexpr int playing_runs = 3;
constexpr int resting_runs = 5;
constexpr int measured_seconds = 30;
constexpr const char* song_title = "Song";

bool installed(const std::string& tool) { return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0; }

// Starts a program (looked up on PATH) with only `environment`, its output
// into `output` (or nowhere), its complaints nowhere; its process id, or -1.
pid_t spawn_quietly(std::vector<std::string> arguments, std::vector<std::string> environment, int output = -1) {
    std::vector<char*> argv, envp;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&quiet, output, 1);
    else
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    return failed == 0 ? pid : -1;
}

void end_process(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::string output_of(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    char chunk[256];
    while (pipe && std::fgets(chunk, sizeof chunk, pipe)) text += chunk;
    if (pipe) pclose(pipe);
    return text;
}

// The process and everything it started, still running.
std::set<pid_t> process_tree(pid_t root) {
    std::map<pid_t, pid_t> parent_of;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent) parent_of[std::stoi(name)] = parent;
    }
    std::set<pid_t> tree{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, parent] : parent_of)
            if (tree.count(parent) && tree.insert(pid).second) grew = true;
    }
    return tree;
}

double tree_cpu_ns(pid_t root) {
    double total = 0;
    for (pid_t pid : process_tree(root)) total += cpu_ns(pid);
    return total;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

enum class Sound { Dummy, PulseAudio };

// A PulseAudio server of the run's own: one null sink ("bench"), reached
// through a socket in the run's folder and nothing else (no bus, no cookie).
class PulseServer {
public:
    bool start(const fs::path& folder) {
        socket_ = folder / "pulse-native";
        fs::create_directories(folder / "pulse-home");
        fs::create_directories(folder / "pulse-runtime");
        pid_ = spawn_quietly({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
                              "module-null-sink sink_name=bench rate=44100", "-L",
                              "module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string()},
                             {"HOME=" + (folder / "pulse-home").string(),
                              "XDG_RUNTIME_DIR=" + (folder / "pulse-runtime").string(), "PATH=/usr/bin:/bin"});
        const auto deadline = Clock::now() + seconds(20);
        while (pid_ > 0 && !fs::exists(socket_) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return fs::exists(socket_);
    }
    std::string address() const { return "unix:" + socket_.string(); }
    ~PulseServer() { end_process(pid_); }

private:
    fs::path socket_;
    pid_t pid_ = -1;
};

// Records the null sink's monitor and notes when sound first comes after it
// was armed, allowing for where in the block read the first loud sample lay.
class SinkRecorder {
public:
    bool start(const std::string& server) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
        pid_ = spawn_quietly({"parec", "--server=" + server, "--device=bench.monitor", "--raw", "--format=s16le",
                              "--rate=" + std::to_string(rate), "--channels=2", "--latency-msec=5"},
                             {"PATH=/usr/bin:/bin", "HOME=/nonexistent"}, ends[1]);
        close(ends[1]);
        input_ = ends[0];
        if (pid_ <= 0) return false;
        reader_ = std::thread([this] { read(); });
        return true;
    }
    void arm() {
        std::lock_guard lock(mutex_);
        armed_ = true;
        first_sound_.reset();
    }
    std::optional<Clock::time_point> first_sound() const {
        std::lock_guard lock(mutex_);
        return first_sound_;
    }
    ~SinkRecorder() {
        end_process(pid_);
        if (reader_.joinable()) reader_.join();  // the pipe ends with parec
        if (input_ >= 0) close(input_);
    }

private:
    static constexpr int rate = 44100;
    static constexpr int loud = 64;  // of 32768: -54 dBFS, well above the sink's silence (zero)

    void read() {
        std::vector<char> bytes(8192);
        size_t held = 0;  // a partial sample left from the last read
        for (ssize_t got; (got = ::read(input_, bytes.data() + held, bytes.size() - held)) > 0;) {
            const auto arrived = Clock::now();
            const size_t samples = (held + static_cast<size_t>(got)) / 2;
            for (size_t i = 0; i < samples; ++i) {
                int16_t sample;
                std::memcpy(&sample, bytes.data() + 2 * i, 2);
                if (std::abs(sample) < loud) continue;
                const auto frames_after = static_cast<int64_t>((samples - i) / 2);
                std::lock_guard lock(mutex_);
                if (armed_) first_sound_ = arrived - std::chrono::microseconds(frames_after * 1000000 / rate);
                armed_ = false;
                break;
            }
            held = (held + static_cast<size_t>(got)) % 2;
            if (held) bytes[0] = bytes[2 * samples];
        }
    }

    pid_t pid_ = -1;
    int input_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    bool armed_ = false;
    std::optional<Clock::time_point> first_sound_;
};

// One program as the runs start it: a fresh HOME each run, a configuration
// prepared once.
struct Contender {
    std::string name;
    fs::path program;
    std::vector<std::string> arguments;  // with `{song}` for the song when playing
    std::function<bool(const std::string& title)> is_main_window;
    std::function<bool(const std::string& title)> is_playing;
    // What starts the song once the main window shows, tried again while it
    // does not play (nothing when the arguments start it).
    std::function<void(const platform::XvfbSession& x, const std::string& window, int attempt)> play;
};

class SideBySide {
public:
    // With `session_bus`, the programs share a session bus of their own; with
    // `wake_floor`, the wake floor runs beside them; with the PulseAudio
    // sound, they play into a sound server's null sink, recorded.
    SideBySide(bool session_bus, bool wake_floor, Sound sound)
        : session_bus_(session_bus), wake_floor_(wake_floor), sound_(sound) {}

    bool start(std::string& why) {
        for (const char* tool : {"Xvfb", "dbus-daemon", "xdotool", "ffmpeg", "audacious"})
            if (!installed(tool)) {
                why = std::string(tool) + " is not installed";
                return false;
            }
        if (sound_ == Sound::PulseAudio) {
            for (const char* tool : {"pulseaudio", "parec"})
                if (!installed(tool)) {
                    why = std::string(tool) + " is not installed: the PulseAudio half is skipped";
                    return false;
                }
            if (!pulse_.start(folder_) || !recorder_.start(pulse_.address())) {
                why = "the PulseAudio server did not start";
                return false;
            }
        }
        if (!fs::exists(shell_bench::built_program / "BIN/res/index.skn")) {
            why = "build the player and the skin_package target first";
            return false;
        }
        if (!x_.start(1280, 800, false)) {
            why = "Xvfb did not start";
            return false;
        }
        if (session_bus_ && !start_session_bus()) {
            why = "dbus-daemon did not start";
            return false;
        }
        song_ = folder_ / "song.flac";
        // Two tones whose loudness swings, so the meters and the spectrum move.
        const std::string tones =
            "aevalsrc='0.6*sin(2*PI*440*t)*abs(sin(2*PI*0.7*t))|0.6*sin(2*PI*660*t)*abs(sin(2*PI*0.5*t))'"
            ":s=44100:d=300";
        if (std::system(("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i \"" + tones + "\" -c:a flac '" +
                         song_.string() + "'")
                            .c_str()) != 0) {
            why = "ffmpeg could not make the song";
            return false;
        }
        add_player("player", shell_bench::built_program);
        if (const char* before = std::getenv("PLAYER_BENCH_BEFORE"); before && *before) add_player("before", before);
        if (!prepare_audacious()) {
            why = "audacious could not be set up";
            return false;
        }
        if (wake_floor_) add_wake_floor();
        return true;
    }

    const std::vector<Contender>& contenders() const { return contenders_; }
    pid_t server() const { return x_.server_pid(); }
    SinkRecorder& recorder() { return recorder_; }

    // Starts a contender on a fresh HOME; its process id and main window, or -1.
    pid_t launch(const Contender& c, bool playing, std::string& window) {
        const fs::path home = folder_ / ("home-" + c.name);
        fs::remove_all(home / "runtime");
        fs::create_directories(home / "runtime");
        std::vector<std::string> arguments{c.program.string()};
        for (const std::string& a : c.arguments) {
            if (a == "{song}" && !playing) continue;
            arguments.push_back(a == "{song}" ? song_.string() : a);
        }
        std::vector<std::string> environment = {
            "DISPLAY=" + x_.display(),
            "HOME=" + home.string(),
            "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
            "DBUS_SESSION_BUS_ADDRESS=" +
                (bus_address_.empty() ? "unix:path=" + (home / "runtime/no-bus").string() : bus_address_),
            "PATH=/usr/bin:/bin",
            "LANG=C.UTF-8"};
        if (sound_ == Sound::PulseAudio) {
            environment.push_back("SDL_AUDIODRIVER=pulseaudio");
            environment.push_back("PULSE_SERVER=" + pulse_.address());
        } else {
            environment.push_back("SDL_AUDIODRIVER=dummy");
        }
        // Their complaints about the missing sound server and bus would bury the figures.
        const pid_t pid = spawn_quietly(arguments, environment);
        if (pid <= 0) return -1;
        window = wait_for_window(c.is_main_window, Clock::now() + seconds(60));
        if (window.empty()) {
            stop(pid);
            return -1;
        }
        return pid;
    }

    // Waits until the contender plays the song; false after a minute.
    // `commands`: when each play command went.
    bool start_playing(const Contender& c, const std::string& window, std::vector<Clock::time_point>& commands) {
        for (int attempt = 0; attempt < 12; ++attempt) {
            if (c.play) {
                c.play(x_, window, attempt);
                commands.push_back(Clock::now());
            }
            const auto deadline = Clock::now() + seconds(5);
            while (Clock::now() < deadline) {
                if (c.is_playing(title_of(window))) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return false;
    }

    static void stop(pid_t pid) {
        for (pid_t child : process_tree(pid))
            if (child != pid) kill(child, SIGKILL);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    std::string title_of(const std::string& window) const {
        std::string title = output_of("DISPLAY=" + x_.display() + " xdotool getwindowname " + window + " 2>/dev/null");
        while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
        return title;
    }

    ~SideBySide() {
        if (bus_pid_ > 0) kill(bus_pid_, SIGTERM);
        fs::remove_all(folder_);
    }

private:
    // The daemon forks away; its address and process id come on two lines.
    bool start_session_bus() {
        std::istringstream lines(output_of("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null"));
        std::string pid;
        if (!std::getline(lines, bus_address_) || !std::getline(lines, pid) || bus_address_.empty() || pid.empty())
            return false;
        bus_pid_ = std::stoi(pid);
        return true;
    }

    void add_player(const std::string& name, const fs::path& built) {
        const fs::path program = folder_ / name;
        for (const char* file : {"player", "BIN/res/index.skn", "Player.so", "Audio.so"}) {
            fs::create_directories((program / file).parent_path());
            fs::copy_file(built / file, program / file, fs::copy_options::overwrite_existing);
        }
        write_song_list_of_one(program, song_title, song_);
        Contender c;
        c.name = name;
        c.program = program / "player";
        c.is_main_window = [](const std::string& t) { return t == "Doumi music"; };
        c.is_playing = [](const std::string& t) { return t == std::string(song_title) + " - Doumi music"; };
        // Once the loading behind the splash is done, a double click on the
        // group's row plays it; a click on the group's header opens the group
        // (or closes it, when a start before left it open).
        c.play = [](const platform::XvfbSession& x, const std::string& window, int attempt) {
            if (attempt == 0) std::this_thread::sleep_for(seconds(6));
            x.run(attempt % 2 ? "xdotool mousemove --window " + window + " 100 140 click 1"
                              : "xdotool mousemove --window " + window + " 100 172 click --repeat 2 --delay 80 1");
        };
        contenders_.push_back(std::move(c));
    }

    // Plays nothing and shows its window at once; its CPU is what the
    // player's wake-ups alone cost.
    void add_wake_floor() {
        Contender c;
        c.name = "wake_floor";
        c.program = platform::program_folder() / "wake_floor";
        c.is_main_window = [](const std::string& t) { return t == "wake floor"; };
        c.is_playing = [](const std::string&) { return true; };
        contenders_.push_back(std::move(c));
    }

    // A first start writes audacious's plugin registry; its output then
    // becomes the SDL one, or its PulseAudio one with the sound server.
    bool prepare_audacious() {
        const std::string wanted_output = sound_ == Sound::PulseAudio ? "/pulse_audio.so" : "/sdlout.so";
        Contender c;
        c.name = "audacious";
        c.program = output_of("command -v audacious");
        c.program = c.program.string().substr(0, c.program.string().find('\n'));
        c.arguments = {"{song}"};
        c.is_main_window = [](const std::string& t) { return t.ends_with("Audacious"); };
        c.is_playing = [](const std::string& t) { return t.find("song") != std::string::npos; };
        std::string window;
        const pid_t first = launch(c, false, window);
        if (first <= 0) return false;
        std::this_thread::sleep_for(seconds(2));
        kill(first, SIGTERM);
        waitpid(first, nullptr, 0);
        const fs::path registry = folder_ / "home-audacious/.config/audacious/plugin-registry";
        std::ifstream in(registry);
        std::string line, text;
        bool output = false, wanted = false;
        while (std::getline(in, line)) {
            if (line.starts_with("output ")) {
                output = true;
                wanted = line.ends_with(wanted_output);
            } else if (line.starts_with("transport ") || line.starts_with("input ") || line.starts_with("general ") ||
                       line.starts_with("effect ") || line.starts_with("vis ") || line.starts_with("iface ") ||
                       line.starts_with("playlist ")) {
                output = false;
            }
            if (output && line.starts_with("enabled ")) line = wanted ? "enabled 1" : "enabled 0";
            text += line + "\n";
        }
        if (text.find(wanted_output) == std::string::npos) return false;
        std::ofstream(registry) << text;
        contenders_.push_back(std::move(c));
        return true;
    }

    std::string wait_for_window(const std::function<bool(const std::string&)>& wanted, Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            std::istringstream ids(
                output_of("DISPLAY=" + x_.display() + " xdotool search --onlyvisible --name '' 2>/dev/null"));
            for (std::string id; std::getline(ids, id);)
                if (wanted(title_of(id))) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    bool session_bus_;
    bool wake_floor_;
    Sound sound_;
    std::string bus_address_;
    pid_t bus_pid_ = -1;
    platform::XvfbSession x_;
    fs::path folder_ = shell_bench::fresh_folder("player-bench-side-by-side");
    PulseServer pulse_;
    SinkRecorder recorder_;  // ends before the server
    fs::path song_;
    std::vector<Contender> contenders_;
};

void report(benchmark::State& state, const std::string& measure, std::map<std::string, std::vector<double>>& figures) {
    for (auto& [name, values] : figures) state.counters[name + "_" + measure] = median(values);
    const double peer = median(figures["audacious"]);
    for (auto& [name, values] : figures)
        if (name != "audacious" && peer > 0) state.counters[name + "_" + measure + "_ratio"] = median(values) / peer;
}

// False, the benchmark skipped, when something the runs need is missing.
bool started(SideBySide& side, benchmark::State& state) {
    std::string why;
    if (side.start(why)) return true;
    state.SkipWithError(why.c_str());
    return false;
}

// With the sound server, also how long the player's first song took from
// the play command to the null sink.
void PlayingWithMainWindowBesideAudacious(benchmark::State& state, Sound sound) {
    SideBySide side(false, sound == Sound::Dummy, sound);
    if (!started(side, state)) return;
    std::map<std::string, std::vector<double>> cpu, server, first_sound;
    for (auto _ : state) {
        for (int run = 0; run < runs(playing_runs); ++run)
            for (const Contender& c : side.contenders()) {
                side.recorder().arm();
                std::string window;
                std::vector<Clock::time_point> commands;
                const pid_t pid = side.launch(c, true, window);
                if (pid <= 0 || !side.start_playing(c, window, commands)) {
                    if (pid > 0) SideBySide::stop(pid);
                    state.SkipWithError((c.name + " did not play the song").c_str());
                    return;
                }
                std::this_thread::sleep_for(seconds(3));  // settled into playing
                const double program_before = tree_cpu_ns(pid), server_before = cpu_ns(side.server());
                std::this_thread::sleep_for(seconds(measured_seconds));
                cpu[c.name].push_back(100.0 * (tree_cpu_ns(pid) - program_before) / (measured_seconds * 1e9));
                server[c.name].push_back(100.0 * (cpu_ns(side.server()) - server_before) / (measured_seconds * 1e9));
                SideBySide::stop(pid);
                std::printf("run %d %s: %.2f%% of a core, X server %.2f%%", run + 1, c.name.c_str(), cpu[c.name].back(),
                            server[c.name].back());
                // The sound answers the last command before it (a later one
                // went while the title had not changed yet).
                const std::optional<Clock::time_point> heard = side.recorder().first_sound();
                const auto answered = std::find_if(commands.rbegin(), commands.rend(),
                                                   [&](Clock::time_point sent) { return heard && sent <= *heard; });
                if (answered != commands.rend()) {
                    first_sound[c.name].push_back(
                        std::chrono::duration<double, std::milli>(*heard - *answered).count());
                    std::printf(", first sound %.0f ms after the play command", first_sound[c.name].back());
                }
                std::printf("\n");
                std::fflush(stdout);
            }
    }
    report(state, "cpu_percent", cpu);
    report(state, "x_server_percent", server);
    for (auto& [name, values] : first_sound) state.counters[name + "_first_sound_ms"] = median(values);
}
BENCHMARK_CAPTURE(PlayingWithMainWindowBesideAudacious, dummy_audio, Sound::Dummy)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(PlayingWithMainWindowBesideAudacious, pulseaudio, Sound::PulseAudio)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void IdleMemoryBesideAudacious(benchmark::State& state, Sound sound) {
    SideBySide side(true, false, sound);
    if (!started(side, state)) return;
    std::map<std::string, std::vector<double>> at_5_s, at_30_s, anon_5_s, anon_30_s, rss_5_s;
    for (auto _ : state) {
        for (int run = 0; run < runs(resting_runs); ++run)
            for (const Contender& c : side.contenders()) {
                std::string window;
                const pid_t pid = side.launch(c, false, window);
                if (pid <= 0) {
                    state.SkipWithError((c.name + " showed no main window").c_str());
                    return;
                }
                std::this_thread::sleep_for(seconds(5));
                at_5_s[c.name].push_back(pss_mib(pid));
                anon_5_s[c.name].push_back(shell_bench::rollup_mib(pid, "Pss_Anon:"));
                rss_5_s[c.name].push_back(shell_bench::rollup_mib(pid, "Rss:"));
                std::this_thread::sleep_for(seconds(25));
                at_30_s[c.name].push_back(pss_mib(pid));
                anon_30_s[c.name].push_back(shell_bench::rollup_mib(pid, "Pss_Anon:"));
                SideBySide::stop(pid);
                std::printf(
                    "run %d %s: PSS %.1f MiB at 5 s, %.1f MiB at 30 s (anonymous %.1f, %.1f), RSS %.1f MiB at 5 s\n",
                    run + 1, c.name.c_str(), at_5_s[c.name].back(), at_30_s[c.name].back(), anon_5_s[c.name].back(),
                    anon_30_s[c.name].back(), rss_5_s[c.name].back());
                std::fflush(stdout);
            }
    }
    report(state, "pss_5s_mib", at_5_s);
    report(state, "pss_30s_mib", at_30_s);
    report(state, "pss_anon_5s_mib", anon_5_s);
    report(state, "pss_anon_30s_mib", anon_30_s);
    report(state, "rss_5s_mib", rss_5_s);
}
BENCHMARK_CAPTURE(IdleMemoryBesideAudacious, dummy_audio, Sound::Dummy)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(IdleMemoryBesideAudacious, pulseaudio, Sound::PulseAudio)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
