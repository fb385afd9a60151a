#include "shell/single_instance.h"

#include "framework/settings.h"
#include "platform/window/window_system.h"
#include "platform/worker_thread.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr std::string_view activate_request = "activate\n";
constexpr std::string_view activate_reply = "ok\n";
// On a worker, and only this user's processes can reach the socket: a slow
// writer may take its time.
constexpr int request_read_ms = 3000;

std::optional<sockaddr_un> socket_address(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// The folder when it is safe_runtime_folder, else empty.
std::filesystem::path safe_or_none(const std::filesystem::path& folder) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !safe_runtime_folder(info, getuid())) return {};
    return folder;
}

// A private folder of this user, made 0700.
std::filesystem::path private_tmp_folder() {
    const std::filesystem::path folder = "/tmp/player-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    return safe_or_none(folder);
}

bool wait_fd(int fd, short events, int timeout_ms) {
    pollfd waiting{fd, events, 0};
    return poll(&waiting, 1, timeout_ms) > 0;
}

bool send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// Reads until a newline, at most 64 bytes, within the time.
std::string read_line(int fd, int timeout_ms) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (line.find('\n') == std::string::npos && line.size() < 64) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !wait_fd(fd, POLLIN, static_cast<int>(left))) break;
        char buffer[64];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        line.append(buffer, static_cast<size_t>(got));
    }
    return line;
}

}  // namespace

bool safe_runtime_folder(const struct stat& info, uid_t user) {
    return S_ISDIR(info.st_mode) && info.st_uid == user && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::filesystem::path InstanceGuard::runtime_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    if (runtime && *runtime && std::filesystem::is_directory(runtime, error)) return safe_or_none(runtime);
    return private_tmp_folder();
}

InstanceGuard::InstanceGuard(std::filesystem::path folder) : folder_(std::move(folder)) {}

InstanceGuard::~InstanceGuard() {
    if (listen_fd_ >= 0) {
        platform::unwatch_fd(listen_fd_);
        close(listen_fd_);
        unlink(socket_path().c_str());
    }
    if (lock_fd_ >= 0) close(lock_fd_);
}

InstanceGuard::Claim InstanceGuard::claim() {
    if (folder_.empty()) {
        write_trace("SingleInstance", "NO,no private runtime folder");
        return Claim::NoGuard;
    }
    lock_fd_ = open(lock_path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_fd_ < 0) return Claim::NoGuard;
    if (flock(lock_fd_, LOCK_EX | LOCK_NB) == 0) return Claim::First;
    const bool held = errno == EWOULDBLOCK;
    close(lock_fd_);
    lock_fd_ = -1;
    return held ? Claim::OtherCopyRuns : Claim::NoGuard;
}

bool InstanceGuard::serve(std::function<void()> on_activate) {
    const auto address = socket_address(socket_path());
    if (lock_fd_ < 0 || listen_fd_ >= 0 || !address) return false;
    // The lock is ours, so a socket file there is a dead holder's.
    unlink(socket_path().c_str());
    listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listen_fd_ < 0) return false;
    if (bind(listen_fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        listen(listen_fd_, 4) != 0) {
        close(listen_fd_);
        listen_fd_ = -1;
        return false;
    }
    on_activate_ = std::move(on_activate);
    return platform::watch_fd(listen_fd_, [this] { answer_client(); });
}

void InstanceGuard::answer_client() {
    const int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    if (readers_->fetch_add(1) >= max_readers) {
        --*readers_;
        close(client);
        return;
    }
    // A second copy writes its request as soon as it is connected; the
    // answer goes once the UI thread has acted on it.
    const bool started = platform::start_detached_thread([client, readers = readers_, on_activate = on_activate_] {
        const bool asked = read_line(client, request_read_ms) == activate_request;
        --*readers;
        const bool handed_over = asked && platform::post_to_ui([client, on_activate] {
            if (on_activate) on_activate();
            send_all(client, activate_reply);
            close(client);
        });
        if (!handed_over) close(client);
    });
    if (!started) {
        --*readers_;
        close(client);
    }
}

bool InstanceGuard::ask_to_activate(int timeout_ms) const {
    const auto address = socket_address(socket_path());
    if (!address) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    auto left_ms = [&] {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    };
    // The holder may still be starting: its socket comes a moment after its lock.
    while (left_ms() > 0) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
            const bool answered = send_all(fd, activate_request) && read_line(fd, left_ms()) == activate_reply;
            close(fd);
            return answered;
        }
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
