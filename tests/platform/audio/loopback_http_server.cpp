#include "platform/audio/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace audio_test {

LoopbackHttpServer::LoopbackHttpServer(std::string body, size_t hold_after, Mode mode)
    : body_(std::move(body)), hold_after_(std::min(hold_after, body_.size())), mode_(mode) {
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

void LoopbackHttpServer::serve(int client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    auto send_all = [&](const std::string& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            ssize_t n = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    };
    if (mode_ == Mode::Silent) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || released_; });
        return;
    }
    if (request.starts_with("GET /redirect ")) {
        send_all("HTTP/1.1 302 Found\r\nLocation: /song\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    if (!send_all("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                  "\r\nConnection: close\r\n\r\n" + body_.substr(0, hold_after_)))
        return;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || released_ || hold_after_ == body_.size(); });
        if (stopping_) return;
    }
    send_all(body_.substr(hold_after_));
}

}  // namespace audio_test
