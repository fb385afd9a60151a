#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::optional<std::string> read_file(const std::filesystem::path& file, size_t max_bytes) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> result;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= max_bytes) {
        std::string bytes;
        bytes.reserve(static_cast<size_t>(info.st_size));
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() + n <= max_bytes) bytes.append(buffer, n);
        if (n == 0) result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

namespace {

constexpr int max_link_hops = 40;

// The file `file` names once symbolic links are followed (a dangling link
// names the file a write creates); nothing for a loop.
std::optional<std::filesystem::path> link_target(std::filesystem::path file) {
    for (int hop = 0; hop < max_link_hops; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) return file;
        std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) return std::nullopt;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return std::nullopt;
}

// Opens `temp` locked against other writers of the same file. A writer that
// waited may find the file it locked already renamed into place, then opens
// the name afresh.
int open_locked(const std::filesystem::path& temp) {
    for (;;) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return -1;
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat held {}, named {};
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(temp.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
        if (locked != 0) return -1;
    }
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The rename is only durable once the folder holding the entry is synced.
bool sync_folder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: a folder that cannot be synced
    ::close(fd);
    return synced;
}

}  // namespace

bool write_file_atomic(const std::filesystem::path& file, std::string_view bytes) {
    std::optional<std::filesystem::path> target = link_target(file);
    if (!target) return false;
    std::filesystem::path temp = *target;
    temp += ".tmp";
    int fd = open_locked(temp);
    if (fd < 0) return false;
    struct stat replaced {};
    bool ok = ::ftruncate(fd, 0) == 0;
    if (ok && ::stat(target->c_str(), &replaced) == 0) ok = ::fchmod(fd, replaced.st_mode & 07777) == 0;
    ok = ok && write_all(fd, bytes) && ::fsync(fd) == 0 && ::rename(temp.c_str(), target->c_str()) == 0;
    if (ok) ok = sync_folder(target->parent_path());
    else ::unlink(temp.c_str());
    ::close(fd);  // after the rename, so a waiting writer finds its temporary file gone
    return ok;
}

}  // namespace platform
