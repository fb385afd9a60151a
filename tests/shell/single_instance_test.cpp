// The single-instance guard across real processes sharing one runtime
// folder: the second copy finds the first, a killed holder blocks nothing,
// and a socket left behind is replaced.
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "shell/single_instance.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Reads one byte from `fd` within the time; 0 when none came.
char read_byte(int fd, int timeout_ms = 10000) {
    pollfd waiting{fd, POLLIN, 0};
    char byte = 0;
    if (poll(&waiting, 1, timeout_ms) <= 0 || read(fd, &byte, 1) != 1) return 0;
    return byte;
}

// A holder in a child process: claims, serves, reports 'R' when ready and
// 'A' for each activation, until killed or `activations` came.
pid_t start_holder(const std::filesystem::path& folder, int report_fd, int activations) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    InstanceGuard guard(folder);
    if (guard.claim() != InstanceGuard::Claim::First || !platform::start_headless_window_system({})) _exit(2);
    int seen = 0;
    guard.serve([&] {
        [[maybe_unused]] auto written = write(report_fd, "A", 1);
        if (++seen == activations) platform::post_quit(0);
    });
    [[maybe_unused]] auto written = write(report_fd, "R", 1);
    platform::run_message_loop();
    _exit(0);
}

int exit_code_of(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(report), 0); }
    void TearDown() override {
        close(report[0]);
        close(report[1]);
    }
    // A second copy asks the first to come forward while this (UI) thread
    // pumps the first copy's loop; whether it was answered.
    bool second_copy_asks(int32_t timeout_ms) {
        std::atomic<bool> answered{false}, done{false};
        std::thread second([&] {
            answered = InstanceGuard(folder.path()).ask_to_activate(timeout_ms);
            done = true;
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!done && std::chrono::steady_clock::now() < end) {
            platform::pump_pending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        second.join();
        return answered;
    }

    TempFolder folder;
    int report[2] = {-1, -1};
};

}  // namespace

TEST_F(SingleInstance, ASecondCopyFindsTheFirstAndAsksItToComeForward) {
    const pid_t holder = start_holder(folder.path(), report[1], 1);
    ASSERT_EQ(read_byte(report[0]), 'R');
    InstanceGuard second(folder.path());
    EXPECT_EQ(second.claim(), InstanceGuard::Claim::OtherCopyRuns);
    EXPECT_TRUE(second.ask_to_activate());
    EXPECT_EQ(read_byte(report[0]), 'A');
    EXPECT_EQ(exit_code_of(holder), 0);
}

TEST_F(SingleInstance, AKilledHolderBlocksNothingAndItsSocketIsReplaced) {
    const pid_t holder = start_holder(folder.path(), report[1], 1);
    ASSERT_EQ(read_byte(report[0]), 'R');
    kill(holder, SIGKILL);
    EXPECT_EQ(exit_code_of(holder), 128 + SIGKILL);
    InstanceGuard probe(folder.path());
    ASSERT_TRUE(std::filesystem::exists(probe.socket_path()));  // left behind
    EXPECT_FALSE(probe.ask_to_activate(300));                   // nobody answers it

    const pid_t restarted = start_holder(folder.path(), report[1], 1);
    ASSERT_EQ(read_byte(report[0]), 'R');
    EXPECT_EQ(probe.claim(), InstanceGuard::Claim::OtherCopyRuns);
    EXPECT_TRUE(probe.ask_to_activate());
    EXPECT_EQ(read_byte(report[0]), 'A');
    EXPECT_EQ(exit_code_of(restarted), 0);
}

TEST_F(SingleInstance, AStaleSocketFileIsReplacedByTheNewHolder) {
    // A socket bound by a process that is gone: the file stays.
    InstanceGuard guard(folder.path());
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, guard.socket_path().c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    ASSERT_NE(platform::start_headless_window_system({}), nullptr);
    ASSERT_EQ(guard.claim(), InstanceGuard::Claim::First);
    std::atomic<int> activations{0};
    ASSERT_TRUE(guard.serve([&] { ++activations; }));

    EXPECT_TRUE(second_copy_asks(10000));
    EXPECT_EQ(activations, 1);
    platform::stop_window_system();
}

TEST_F(SingleInstance, AClientThatSendsNothingHoldsUpNobody) {
    ASSERT_NE(platform::start_headless_window_system({}), nullptr);
    InstanceGuard guard(folder.path());
    ASSERT_EQ(guard.claim(), InstanceGuard::Claim::First);
    std::atomic<int> activations{0};
    ASSERT_TRUE(guard.serve([&] { ++activations; }));
    const int silent = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, guard.socket_path().c_str());
    ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    EXPECT_TRUE(second_copy_asks(30000));
    EXPECT_EQ(activations, 1);
    // The silent connection was never waited out on the UI thread: still open, unanswered.
    pollfd state{silent, POLLIN, 0};
    EXPECT_EQ(poll(&state, 1, 0), 0);
    close(silent);
    platform::stop_window_system();
}

TEST(InstanceGuardFolder, WithoutAUsableFolderTheProgramRunsUnguarded) {
    InstanceGuard guard(std::filesystem::path{});
    EXPECT_EQ(guard.claim(), InstanceGuard::Claim::NoGuard);
    InstanceGuard missing("/nonexistent/folder");
    EXPECT_EQ(missing.claim(), InstanceGuard::Claim::NoGuard);
}

TEST(InstanceGuardFolder, OnlyAFolderOfTheUsersOwnThatNobodyElseWritesIsSafe) {
    struct Case {
        const char* rule;
        mode_t mode;
        uid_t owner;
        bool safe;
    };
    const uid_t me = 1000;
    const Case cases[] = {
        {"a private folder", S_IFDIR | 0700, me, true},
        {"readable by others", S_IFDIR | 0755, me, true},
        {"writable by the group", S_IFDIR | 0770, me, false},
        {"writable by everyone", S_IFDIR | 0777, me, false},
        {"the sticky /tmp kind", S_IFDIR | S_ISVTX | 0777, me, false},
        {"someone else's", S_IFDIR | 0700, me + 1, false},
        {"a link", S_IFLNK | 0700, me, false},
        {"a file", S_IFREG | 0600, me, false},
    };
    for (const Case& c : cases) {
        struct stat info {};
        info.st_mode = c.mode;
        info.st_uid = c.owner;
        EXPECT_EQ(safe_runtime_folder(info, me), c.safe) << c.rule;
    }
}

TEST(InstanceGuardFolder, AnEnvironmentFolderOthersCanWriteIsRefused) {
    TempFolder runtime;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string kept = saved ? saved : "";
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::all);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    const std::filesystem::path refused = InstanceGuard::runtime_folder();
    if (saved) {
        setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(InstanceGuard(refused).claim(), InstanceGuard::Claim::NoGuard);
    EXPECT_FALSE(std::filesystem::exists(runtime.path() / "tempwinqk.lock"));
}

TEST(InstanceGuardFolder, TheRuntimeFolderComesFromTheEnvironmentElseAPrivateOne) {
    TempFolder runtime;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string kept = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    EXPECT_EQ(InstanceGuard::runtime_folder(), runtime.path());
    unsetenv("XDG_RUNTIME_DIR");
    const std::filesystem::path fallback = InstanceGuard::runtime_folder();
    EXPECT_EQ(fallback, "/tmp/player-" + std::to_string(getuid()));
    EXPECT_EQ(std::filesystem::status(fallback).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    if (saved) setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
}
