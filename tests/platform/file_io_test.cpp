#include "platform/file_io.h"

#include "temp_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// fsync is interposed here: it notes the folders synced (and what the watched
// file held at that moment), and it can end the process as a crash would.
std::atomic<bool> crash_at_fsync{false};
std::mutex watch_mutex;
std::filesystem::path watched_file;
std::vector<std::string> file_when_folder_synced;

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real_fsync = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (crash_at_fsync) _exit(0);
    struct stat synced {}, folder {};
    std::lock_guard lock(watch_mutex);
    if (!watched_file.empty() && ::fstat(fd, &synced) == 0 && S_ISDIR(synced.st_mode) &&
        ::stat(watched_file.parent_path().c_str(), &folder) == 0 && synced.st_ino == folder.st_ino)
        file_when_folder_synced.push_back(platform::read_file(watched_file).value_or("<none>"));
    return real_fsync(fd);
}

namespace {

std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriteFileAtomic, TheFolderIsSyncedAfterTheRename) {
    TempFolder temp;
    const auto file = temp.path() / "Setting.ini";
    ASSERT_TRUE(platform::write_file_atomic(file, "old"));
    {
        std::lock_guard lock(watch_mutex);
        watched_file = file;
        file_when_folder_synced.clear();
    }
    ASSERT_TRUE(platform::write_file_atomic(file, "new"));
    std::lock_guard lock(watch_mutex);
    watched_file.clear();
    EXPECT_EQ(file_when_folder_synced, std::vector<std::string>{"new"});
}

TEST(WriteFileAtomic, TheReplacedFileKeepsItsMode) {
    TempFolder temp;
    const auto file = temp.path() / "Setting.ini";
    for (mode_t mode : {0600, 0640, 0444}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(platform::write_file_atomic(file, "a"));
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(platform::write_file_atomic(file, "b"));
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(platform::read_file(file), "b");
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
}

TEST(WriteFileAtomic, ASymbolicLinkIsFollowedToTheFileItNames) {
    TempFolder temp;
    std::filesystem::create_directories(temp.path() / "real");
    const auto real = temp.path() / "real" / "Setting.ini";
    ASSERT_TRUE(platform::write_file_atomic(real, "old"));
    std::filesystem::create_symlink("real/Setting.ini", temp.path() / "first.ini");
    std::filesystem::create_symlink(temp.path() / "first.ini", temp.path() / "second.ini");
    std::filesystem::create_symlink("real/absent.ini", temp.path() / "dangling.ini");
    std::filesystem::create_symlink("loop.ini", temp.path() / "loop.ini");

    ASSERT_TRUE(platform::write_file_atomic(temp.path() / "second.ini", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(temp.path() / "first.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(temp.path() / "second.ini"));
    EXPECT_EQ(platform::read_file(real), "new");

    ASSERT_TRUE(platform::write_file_atomic(temp.path() / "dangling.ini", "made"));
    EXPECT_EQ(platform::read_file(temp.path() / "real" / "absent.ini"), "made");
    EXPECT_FALSE(platform::write_file_atomic(temp.path() / "loop.ini", "x"));
    EXPECT_EQ(folder_entries(temp.path() / "real"), (std::vector<std::string>{"Setting.ini", "absent.ini"}));
}

TEST(WriteFileAtomic, CrashedWritesLeaveOneTemporaryFileThatTheNextWriteTakes) {
    TempFolder temp;
    const auto file = temp.path() / "Setting.ini";
    ASSERT_TRUE(platform::write_file_atomic(file, "before"));
    for (int crash = 0; crash < 3; ++crash) {
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            crash_at_fsync = true;  // ends the child with its temporary file written
            platform::write_file_atomic(file, "half written " + std::to_string(crash));
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer reached its fsync";
    }
    EXPECT_EQ(folder_entries(temp.path()).size(), 2u) << "one temporary file beside the target";
    EXPECT_EQ(platform::read_file(file), "before");
    ASSERT_TRUE(platform::write_file_atomic(file, "after"));
    EXPECT_EQ(folder_entries(temp.path()), std::vector<std::string>{"Setting.ini"});
    EXPECT_EQ(platform::read_file(file), "after");
}

TEST(ThreadedWriteFileAtomic, WritersOfOneFileTakeTurns) {
    TempFolder temp;
    const auto file = temp.path() / "Setting.ini";
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            const std::string bytes(1000 * (t + 1), static_cast<char>('a' + t));
            for (int i = 0; i < 20; ++i)
                if (!platform::write_file_atomic(file, bytes)) ++failed;
        });
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(folder_entries(temp.path()), std::vector<std::string>{"Setting.ini"});
    const std::string bytes = platform::read_file(file).value_or("");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, std::string(1000 * (bytes[0] - 'a' + 1), bytes[0])) << "one writer's bytes, whole";
}

}  // namespace
