#include "platform/audio/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace audio_test {

LoopbackHttpServer::LoopbackHttpServer(std::string body, size_t hold_after, Mode mode)
    : LoopbackHttpServer(Body{static_cast<int64_t>(body.size()),
                              [bytes = std::move(body)](int64_t at, char* out, size_t size) {
                                  std::memcpy(out, bytes.data() + at, size);
                              }},
                         Pace{hold_after}, mode) {}

LoopbackHttpServer::LoopbackHttpServer(Body body, Pace pace, Mode mode)
    : body_(std::move(body)), pace_(pace), mode_(mode) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    close(listener_);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

void LoopbackHttpServer::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 20) <= 0) continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        serve(client);
        close(client);
    }
}

// False once the server stops or the client is gone.
bool LoopbackHttpServer::wait_writable(int client) {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return false;
        }
        pollfd waiting{client, POLLOUT, 0};
        int ready = poll(&waiting, 1, 20);
        if (ready < 0 || (ready > 0 && (waiting.revents & (POLLERR | POLLHUP)))) return false;
        if (ready > 0) return true;
    }
}

void LoopbackHttpServer::serve(int client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    if (mode_ == Mode::Silent) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || released_; });
        return;
    }
    std::string head = request.starts_with("GET /redirect ")
                           ? "HTTP/1.1 302 Found\r\nLocation: /song\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                       : body_.length < 0
                           ? "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"
                           : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.length) +
                                 "\r\nConnection: close\r\n\r\n";
    if (send(client, head.data(), head.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(head.size())) return;
    if (!request.starts_with("GET /redirect ")) send_body(client);
}

bool LoopbackHttpServer::send_body(int client) {
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    std::vector<char> chunk(64 * 1024);
    for (int64_t at = 0; body_.length < 0 || at < body_.length;) {
        if (static_cast<size_t>(at) == pace_.hold_after) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || released_; });
            if (stopping_) return false;
        }
        int64_t n = static_cast<int64_t>(chunk.size());
        if (body_.length >= 0) n = std::min(n, body_.length - at);
        if (pace_.hold_after != std::string::npos && static_cast<size_t>(at) < pace_.hold_after)
            n = std::min(n, static_cast<int64_t>(pace_.hold_after) - at);
        if (pace_.bytes_per_second > 0) {
            // Ten steps a second, each no earlier than its time.
            n = std::min<int64_t>(n, std::max(1, pace_.bytes_per_second / 10));
            auto due = started + std::chrono::microseconds(at * 1000000 / pace_.bytes_per_second);
            std::unique_lock lock(mutex_);
            if (changed_.wait_until(lock, due, [&] { return stopping_; })) return false;
        }
        body_.fill(at, chunk.data(), static_cast<size_t>(n));
        for (int64_t done = 0; done < n;) {
            if (!wait_writable(client)) return false;
            ssize_t sent = send(client, chunk.data() + done, static_cast<size_t>(n - done), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (sent <= 0) return false;
            done += sent;
            sent_ += sent;
        }
        at += n;
    }
    return true;
}

}  // namespace audio_test
