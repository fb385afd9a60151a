// The real player under a private Xvfb, with the SDL dummy audio driver and
// a runtime folder of its own: the first start lays out the program folder,
// a second start hands over to the first copy, SIGTERM goes out through the
// exit road, and a missing skin package gets its message box.
#include <gtest/gtest.h>

#include "platform/window/xvfb_session.h"
#include "temp_folder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path built = PLAYER_PROGRAM_DIR;

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits for `done` up to `seconds` of real time.
bool wait_for(const std::function<bool()>& done, int seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

class PlayerOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(x.start(1280, 800, false));
        fs::copy_file(built / "player", program.path() / "player");
        // A fake browser: it notes what it was asked to open.
        fs::create_directories(tools.path() / "bin");
        std::ofstream(tools.path() / "bin/xdg-open")
            << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (tools.path() / "opened").string() << "'\n";
        fs::permissions(tools.path() / "bin/xdg-open", fs::perms::owner_all);
    }
    void TearDown() override {
        for (pid_t pid : started)
            if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
    }

    void copy_in(const fs::path& relative) {
        fs::create_directories((program.path() / relative).parent_path());
        fs::copy_file(built / relative, program.path() / relative);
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
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string path = (program.path() / "player").string();
        char* argv[] = {path.data(), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
        started.push_back(pid);
        return pid;
    }

    // The exit code, or nothing when the process did not end in time.
    std::optional<int> exit_code(pid_t pid, int seconds = 15) {
        int status = 0;
        if (!wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds)) return std::nullopt;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    // The first shown window with exactly this title (xdotool's own search
    // cannot match characters beyond ASCII).
    std::string shown_window_titled(const std::string& title) {
        for (const std::string& id : windows("--onlyvisible --name ''")) {
            FILE* pipe = popen(("DISPLAY=" + x.display() + " xdotool getwindowname " + id).c_str(), "r");
            char line[256] = {};
            if (pipe) {
                std::fgets(line, sizeof line, pipe);
                pclose(pipe);
            }
            if (std::string(line, strcspn(line, "\n")) == title) return id;
        }
        return {};
    }
    std::string main_window_id() {
        std::string id;
        wait_for([&] {
            auto found = windows("--onlyvisible --name 'Doumi music'");
            if (!found.empty()) id = found.front();
            return !id.empty();
        });
        return id;
    }

    platform::XvfbSession x;
    TempFolder program, runtime, tools;
    std::vector<pid_t> started;
};

}  // namespace

TEST_F(PlayerOnXvfb, AFirstStartLaysOutTheFolderAndASecondStartHandsOverToTheFirst) {
    for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
    const pid_t first = start_player();
    const std::string window = main_window_id();
    ASSERT_FALSE(window.empty());
    for (const char* folder : {"BIN", "Lrc", "Album", "song", "BIN/config", "BIN/List", "BIN/res"})
        EXPECT_TRUE(fs::is_directory(program.path() / folder)) << folder;
    EXPECT_NE(read_text(program.path() / "BIN/config/Setting.ini").find("PlayMode=3"), std::string::npos);
    EXPECT_NE(read_text(program.path() / "BIN/config/EQ.ini").find("EQ15=15"), std::string::npos);
    const std::string log = read_text(program.path() / "BIN/config/BUG.log");
    for (const char* key : {"install=OK", "Start=OK", "up="}) EXPECT_NE(log.find(key), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(program.path() / "BIN/List/data_music.db"));

    std::vector<std::pair<fs::path, fs::file_time_type>> cursor_files;
    for (const auto& entry : fs::directory_iterator(program.path() / "BIN/res"))
        cursor_files.emplace_back(entry.path(), entry.last_write_time());

    const pid_t second = start_player();
    EXPECT_EQ(exit_code(second, 5), 0);
    EXPECT_EQ(windows("--name 'Doumi music'").size(), 1u);
    for (const auto& [file, written] : cursor_files) EXPECT_EQ(fs::last_write_time(file), written) << file;
    // The first copy came forward: its window is shown and has the focus.
    EXPECT_TRUE(wait_for(
        [&] {
            FILE* pipe = popen(("DISPLAY=" + x.display() + " xdotool getwindowfocus").c_str(), "r");
            char line[64] = {};
            if (pipe) {
                std::fgets(line, sizeof line, pipe);
                pclose(pipe);
            }
            return std::string(line, strcspn(line, "\n")) == window;
        },
        5));
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);  // still running
}

TEST_F(PlayerOnXvfb, SigtermSavesThePlayModeAndEndsWithCodeZero) {
    for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
    const pid_t player = start_player();
    ASSERT_FALSE(main_window_id().empty());
    // The play mode is read at start and written at exit, nowhere else.
    const fs::path settings = program.path() / "BIN/config/Setting.ini";
    std::string text = read_text(settings);
    const size_t line = text.find("PlayMode=3\r\n");
    ASSERT_NE(line, std::string::npos);
    std::ofstream(settings, std::ios::binary) << text.erase(line, 12);
    kill(player, SIGTERM);
    EXPECT_EQ(exit_code(player), 0);
    EXPECT_NE(read_text(settings).find("PlayMode=3"), std::string::npos);
}

TEST_F(PlayerOnXvfb, WithoutTheSkinPackageEnterOnTheMessageBoxEndsTheProgramAndOpensTheAddress) {
    for (const char* file : {"Player.so", "Audio.so"}) copy_in(file);
    const pid_t player = start_player();
    std::string box;
    ASSERT_TRUE(wait_for([&] { return !(box = shown_window_titled("错误!")).empty(); }));
    EXPECT_TRUE(x.run("xdotool mousemove --window " + box + " 60 100 sleep 0.2 key Return"));
    EXPECT_EQ(exit_code(player), 0);
    EXPECT_TRUE(wait_for([&] { return fs::exists(tools.path() / "opened"); }, 5));
    EXPECT_EQ(read_text(tools.path() / "opened"), (program.path() / "README.md").string());
    EXPECT_TRUE(windows("--name 'Doumi music'").empty());
}
