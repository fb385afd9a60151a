// A bare HTTP/1.1 request over a socket for tests of the catalogue service: it
// reports exactly what came back (a cut body, a closed connection), which a
// full client library would hide. Any thread.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace catalogue_test {

struct HttpReply {
    int status = 0;                              // 0 when no status line came
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;

    // Whether the body has the length the head announced.
    bool complete() const {
        auto it = headers.find("content-length");
        return it != headers.end() && std::to_string(body.size()) == it->second;
    }
};

// Sends `raw` as the whole request and reads until the service closes.
inline HttpReply http_exchange(uint16_t port, const std::string& raw, int timeout_ms = 30000) {
    HttpReply reply;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return reply;
    timeval timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return reply;
    }
    for (size_t sent = 0; sent < raw.size();) {
        ssize_t n = send(fd, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string data;
    char buffer[65536];
    for (;;) {
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    size_t head_end = data.find("\r\n\r\n");
    if (head_end == std::string::npos) return reply;

    std::string head = data.substr(0, head_end + 2);
    reply.body = data.substr(head_end + 4);
    size_t line_end = head.find("\r\n");
    std::string status_line = head.substr(0, line_end);
    if (status_line.rfind("HTTP/1.1 ", 0) == 0) reply.status = std::atoi(status_line.c_str() + 9);
    for (size_t at = line_end + 2; at < head.size();) {
        size_t end = head.find("\r\n", at);
        std::string line = head.substr(at, end - at);
        at = end + 2;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t value_start = line.find_first_not_of(' ', colon + 1);
        reply.headers[name] = value_start == std::string::npos ? "" : line.substr(value_start);
    }
    return reply;
}

// `method` `target` ("/sousou?keyword=...&page=1") with extra header lines;
// the Host header names the service unless one of them gives another.
inline HttpReply http_request(uint16_t port, const std::string& method, const std::string& target,
                              const std::vector<std::string>& headers = {}, int timeout_ms = 30000) {
    std::string raw = method + " " + target + " HTTP/1.1\r\n";
    bool has_host = false;
    for (const auto& header : headers) {
        has_host = has_host || (header.size() >= 5 && std::tolower(static_cast<unsigned char>(header[0])) == 'h' &&
                                header.substr(1, 4) == "ost:");
        raw += header + "\r\n";
    }
    if (!has_host) raw += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    raw += "\r\n";
    return http_exchange(port, raw, timeout_ms);
}

inline HttpReply http_get(uint16_t port, const std::string& target, const std::vector<std::string>& headers = {},
                          int timeout_ms = 30000) {
    return http_request(port, "GET", target, headers, timeout_ms);
}

}  // namespace catalogue_test
