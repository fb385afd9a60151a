// The real player under a private Xvfb, with the SDL dummy audio driver, a
// runtime folder of its own and a fake browser: a program folder to copy the
// built files into, starting the player, its exit code, and the windows
// xdotool finds.
#pragma once

#include <gtest/gtest.h>

#include "platform/window/xvfb_session.h"
#include "temp_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

inline const fs::path built = PLAYER_PROGRAM_DIR;

inline std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits for `done` up to `seconds` of real time, asking ten times a second
// (a screen read costs milliseconds): a sanitizer build on a loaded machine
// may take minutes to show a window.
inline bool wait_for(const std::function<bool()>& done, int seconds = 180) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

class PlayerOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(x.start(1280, 800, false));
        program_folder = program.path();
        fs::copy_file(built / "player", program_folder / "player");
        // A fake browser: it notes what it was asked to open, the note whole once it exists.
        fs::create_directories(tools.path() / "bin");
        std::ofstream(tools.path() / "bin/xdg-open")
            << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (tools.path() / "opening").string() << "' && mv '"
            << (tools.path() / "opening").string() << "' '" << (tools.path() / "opened").string() << "'\n";
        fs::permissions(tools.path() / "bin/xdg-open", fs::perms::owner_all);
    }
    void TearDown() override {
        for (pid_t pid : started)
            if (pid > 0 && !ended(pid)) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
    }

    void copy_in(const fs::path& relative) {
        fs::create_directories((program_folder / relative).parent_path());
        fs::copy_file(built / relative, program_folder / relative);
    }

    pid_t start_player() {
        std::vector<std::string> environment = {
            "DISPLAY=" + x.display(),
            "XDG_RUNTIME_DIR=" + runtime.path().string(),
            "SDL_AUDIODRIVER=dummy",
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (runtime.path() / "no-bus").string(),
            "PATH=" + (tools.path() / "bin").string() + ":/usr/bin:/bin",
            "HOME=" + tools.path().string(),
        };
        // A test's own entries replace the defaults of the same name.
        for (const std::string& entry : environment_overrides) {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
            environment.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string path = (program_folder / "player").string();
        char* argv[] = {path.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!output_file.empty()) {
            posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        started.push_back(pid);
        return pid;
    }

    // The exit code once the process has ended, or nothing while it runs.
    std::optional<int> ended(pid_t pid) {
        if (auto known = exit_codes.find(pid); known != exit_codes.end()) return known->second;
        int status = 0;
        const pid_t reaped = waitpid(pid, &status, WNOHANG);
        if (reaped == 0) return std::nullopt;
        if (reaped != pid) return exit_codes[pid] = -1;  // no such child: nothing to wait for
        return exit_codes[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The exit code, or nothing when the process did not end in time.
    std::optional<int> exit_code(pid_t pid, int seconds = 60) {
        std::optional<int> code;
        wait_for([&] { return (code = ended(pid)).has_value(); }, seconds);
        return code;
    }

    // The ids xdotool finds for a search on this display, one per line.
    std::vector<std::string> windows(const std::string& search) {
        std::vector<std::string> ids;
        FILE* pipe = popen(("DISPLAY=" + x.display() + " xdotool search " + search + " 2>/dev/null").c_str(), "r");
        char line[64];
        while (pipe && std::fgets(line, sizeof line, pipe)) ids.push_back(std::string(line, strcspn(line, "\n")));
        if (pipe) pclose(pipe);
        return ids;
    }
    std::string window_title(const std::string& window) {
        FILE* pipe = popen(("DISPLAY=" + x.display() + " xdotool getwindowname " + window).c_str(), "r");
        char line[256] = {};
        if (pipe) {
            std::fgets(line, sizeof line, pipe);
            pclose(pipe);
        }
        return std::string(line, strcspn(line, "\n"));
    }
    // The first shown window with exactly this title (xdotool's own search
    // cannot match characters beyond ASCII).
    std::string shown_window_titled(const std::string& title) {
        for (const std::string& id : windows("--onlyvisible --name ''"))
            if (window_title(id) == title) return id;
        return {};
    }
    // Where a window lies on the screen and its size.
    struct WindowGeometry {
        int left = 0, top = 0, width = 0, height = 0;
    };
    WindowGeometry window_geometry(const std::string& window) {
        FILE* pipe = popen(("DISPLAY=" + x.display() + " xdotool getwindowgeometry --shell " + window).c_str(), "r");
        WindowGeometry geometry;
        char line[64];
        while (pipe && std::fgets(line, sizeof line, pipe)) {
            std::sscanf(line, "X=%d", &geometry.left);
            std::sscanf(line, "Y=%d", &geometry.top);
            std::sscanf(line, "WIDTH=%d", &geometry.width);
            std::sscanf(line, "HEIGHT=%d", &geometry.height);
        }
        if (pipe) pclose(pipe);
        return geometry;
    }
    // The top-left corner of a window on the screen.
    std::pair<int, int> window_origin(const std::string& window) {
        const WindowGeometry geometry = window_geometry(window);
        return {geometry.left, geometry.top};
    }
    // The first shown window of this size, or empty.
    std::string shown_window_sized(int width, int height) {
        for (const std::string& id : windows("--onlyvisible --name ''")) {
            const WindowGeometry geometry = window_geometry(id);
            if (geometry.width == width && geometry.height == height) return id;
        }
        return {};
    }
    // A click with `button` at (x, y) of a window's client area.
    bool click_in(const std::string& window, int left, int top, int button = 1) {
        return x.run("xdotool mousemove --window " + window + " " + std::to_string(left) + " " + std::to_string(top) +
                     " click " + std::to_string(button));
    }
    // Takes the default "PlayMode=3" line out of Setting.ini after the first
    // start wrote it: the play mode is read at start and written back only on
    // the way out. The settings file, or empty when the line was not there.
    fs::path drop_saved_play_mode() {
        const fs::path settings = program_folder / "BIN/config/Setting.ini";
        std::string text = read_text(settings);
        const size_t line = text.find("PlayMode=3\r\n");
        if (line == std::string::npos) return {};
        std::ofstream(settings, std::ios::binary) << text.erase(line, 12);
        return settings;
    }
    // The last started player's shown main window, waited for: a sanitizer
    // build among many others can take minutes to show it. A player that
    // ends first fails the test at once, with its exit code.
    std::string main_window_id() {
        std::string id;
        std::optional<int> code;
        const pid_t player = started.empty() ? -1 : started.back();
        wait_for(
            [&] {
                auto found = windows("--onlyvisible --name 'Doumi music'");
                if (!found.empty()) id = found.front();
                return !id.empty() || (code = ended(player)).has_value();
            },
            300);
        if (id.empty() && code)
            ADD_FAILURE() << "the player ended with code " << *code << " before its window showed (its output above)";
        return id;
    }

    platform::XvfbSession x;
    TempFolder program, runtime, tools;
    // Where the player runs from: `program` itself, unless a test names a folder inside it.
    fs::path program_folder;
    // "NAME=value" entries for the player's environment, set before start_player.
    std::vector<std::string> environment_overrides;
    // Where the player's output and errors go, when set before start_player.
    fs::path output_file;
    std::vector<pid_t> started;
    std::map<pid_t, int> exit_codes;  // of the players reaped
};

