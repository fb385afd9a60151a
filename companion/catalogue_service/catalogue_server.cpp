#include "catalogue_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "byte_range.h"
#include "catalogue_routes.h"
#include "media_store.h"
#include "platform/percent_encoding.h"
#include "route_access.h"

namespace catalogue {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t max_log_entries = 100'000;

struct Response {
    int status = 200;
    std::string content_type = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

const char* reason_phrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 416:
            return "Range Not Satisfiable";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Status";
    }
}

Response plain(int status, const std::string& text) {
    Response response;
    response.status = status;
    response.body = text + "\n";
    return response;
}

std::string render_head(const Response& response, size_t content_length) {
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason_phrase(response.status) + "\r\n";
    head += "Content-Type: " + response.content_type + "\r\n";
    head += "Content-Length: " + std::to_string(content_length) + "\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

std::string render_parameters(const HttpRequest& request) {
    std::string out;
    for (const auto& [name, value] : request.query) {
        if (!out.empty()) out += '&';
        out += name + "=" + value;
    }
    if (!request.range.empty()) out += std::string(out.empty() ? "" : "&") + "Range=" + request.range;
    return out;
}

// "address:port" of the connection's own end: the address the client
// reached, which URLs handed out point back at (never the client's Host).
std::string served_host(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    char text[INET_ADDRSTRLEN] = "";
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        !inet_ntop(AF_INET, &address.sin_addr, text, sizeof text)) {
        return "";
    }
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

// Drops what is still queued for a client that did not take its answer in
// time, so its connection ends at once.
void abort_connection(int fd) {
    linger reset{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

// Routes that answer a file rather than a routine's text.
bool is_file_route(std::string_view route) {
    return route == "media" || route == "picture" || route == "singer_picture";
}

// Splits "/media/s01.mp3" into ("s01", "mp3") under `prefix`.
std::optional<std::pair<std::string, std::string>> media_name(const std::string& path, std::string_view prefix) {
    if (path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string name = path.substr(prefix.size());
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    return std::make_pair(name.substr(0, dot), name.substr(dot + 1));
}

// "/redirect?to=URL&hops=N": N redirects in a row, the last one to URL as
// given (any scheme), for clients that must follow a few and refuse others.
constexpr int max_redirect_hops = 20;

std::optional<Response> read_redirect(const HttpRequest& request, RouteCall& call) {
    std::optional<std::string> to = request.parameter("to");
    if (!to || to->empty()) return plain(400, "missing argument: to");
    int hops = 1;
    if (std::optional<std::string> text = request.parameter("hops")) {
        const char* end = text->data() + text->size();
        const auto [stop, error] = std::from_chars(text->data(), end, hops);
        if (error != std::errc{} || stop != end || hops < 1 || hops > max_redirect_hops)
            return plain(400, "hops is a whole number from 1 to 20");
    }
    call = {"redirect", "", *to, hops};
    return std::nullopt;
}

Response redirect(const RouteCall& call) {
    Response response = plain(302, "redirect");
    const std::string location =
        call.page > 1 ? "/redirect?hops=" + std::to_string(call.page - 1) + "&to=" + platform::percent_encoded(call.id)
                      : call.id;
    response.headers.emplace_back("Location", location);
    return response;
}

}  // namespace

struct CatalogueServer::State {
    Catalogue catalogue;
    ServerOptions options;
    int listener = -1;
    uint16_t port = 0;
    std::atomic<bool> stopping{false};
    MediaStore media_store;

    mutable std::mutex mutex;  // guards everything below
    std::vector<FaultRule> faults;
    std::vector<LogEntry> log;
    std::ofstream log_file;
    int open_connections = 0;
    std::condition_variable connections_closed;

    enum class HeadResult { Complete, Closed, TimedOut, TooLarge };
    HeadResult read_head(int fd, std::string& head) const;
    void serve(int fd);
    std::optional<FaultRule> take_fault(const RouteCall& call);
    void record(LogEntry entry);
    bool wait_ms(int ms) const;
    bool send_all(int fd, std::string_view data, Clock::time_point deadline) const;
    void send_response(int fd, const Response& response, const HttpRequest* request, const FaultRule* fault) const;
    Response control(const HttpRequest& request);
    Response media(const HttpRequest& request, const RouteCall& call, const std::string& extension);
};

CatalogueServer::CatalogueServer(Catalogue catalogue, ServerOptions options) : state_(std::make_unique<State>()) {
    state_->faults = catalogue.faults;
    state_->catalogue = std::move(catalogue);
    state_->options = std::move(options);
    if (!state_->options.log_path.empty()) state_->log_file.open(state_->options.log_path, std::ios::app);
}

CatalogueServer::~CatalogueServer() {
    stop();
    std::unique_lock lock(state_->mutex);
    state_->connections_closed.wait(lock, [this] { return state_->open_connections == 0; });
    if (state_->listener >= 0) close(state_->listener);
}

uint16_t CatalogueServer::start() {
    State& s = *state_;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(s.options.port);
    if (inet_pton(AF_INET, s.options.address.c_str(), &address.sin_addr) != 1) {
        throw std::system_error(EINVAL, std::generic_category(), "bad address " + s.options.address);
    }
    s.listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s.listener < 0) throw std::system_error(errno, std::generic_category(), "socket");
    int yes = 1;
    setsockopt(s.listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(s.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::system_error(errno, std::generic_category(), "bind");
    }
    if (listen(s.listener, 128) != 0) throw std::system_error(errno, std::generic_category(), "listen");
    socklen_t length = sizeof address;
    getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &length);
    s.port = ntohs(address.sin_port);
    return s.port;
}

void CatalogueServer::run(const std::function<bool()>& keep_running) {
    State& s = *state_;
    while (!s.stopping && (!keep_running || keep_running())) {
        pollfd waiting{s.listener, POLLIN, 0};
        if (poll(&waiting, 1, 100) <= 0) continue;
        int fd = accept4(s.listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        {
            std::lock_guard lock(s.mutex);
            if (s.open_connections >= s.options.max_connections) {
                Response busy = plain(503, "too many connections");
                std::string bytes = render_head(busy, busy.body.size()) + busy.body;
                send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                close(fd);
                continue;
            }
            ++s.open_connections;
        }
        auto count_out = [&s] {
            std::lock_guard lock(s.mutex);
            --s.open_connections;
            s.connections_closed.notify_all();
        };
        try {
            std::thread([&s, fd, count_out] {
                s.serve(fd);
                count_out();  // before the client sees the close, so its next request finds room
                close(fd);
            }).detach();
        } catch (const std::system_error&) {
            count_out();
            close(fd);
        }
    }
}

void CatalogueServer::stop() { state_->stopping = true; }

void CatalogueServer::add_fault(FaultRule rule) {
    std::lock_guard lock(state_->mutex);
    state_->faults.push_back(std::move(rule));
}

void CatalogueServer::clear_faults() {
    std::lock_guard lock(state_->mutex);
    state_->faults.clear();
}

std::vector<LogEntry> CatalogueServer::request_log() const {
    std::lock_guard lock(state_->mutex);
    return state_->log;
}

std::optional<FaultRule> CatalogueServer::State::take_fault(const RouteCall& call) {
    std::lock_guard lock(mutex);
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (!rule_matches(*it, call)) continue;
        FaultRule rule = *it;
        if (it->times > 0 && --it->times == 0) faults.erase(it);
        return rule;
    }
    return std::nullopt;
}

void CatalogueServer::State::record(LogEntry entry) {
    std::lock_guard lock(mutex);
    if (log_file.is_open()) {
        log_file << entry.route << '\t' << entry.parameters << '\t' << entry.status << std::endl;
    }
    // A long demo run keeps only the recent past.
    if (log.size() >= max_log_entries) log.erase(log.begin(), log.begin() + max_log_entries / 2);
    log.push_back(std::move(entry));
}

// Sleeps in short slices so a stopping server never waits out a long delay.
bool CatalogueServer::State::wait_ms(int ms) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (stopping) return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(10), end - std::chrono::steady_clock::now()));
    }
    return !stopping;
}

bool CatalogueServer::State::send_all(int fd, std::string_view data, Clock::time_point deadline) const {
    while (!data.empty()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || stopping) return false;
        pollfd waiting{fd, POLLOUT, 0};
        int ready = poll(&waiting, 1, static_cast<int>(std::min<long>(left.count(), 100)));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// The client has io_timeout_ms for the whole answer, however it reads; only
// the pauses a trickle rule makes are added to that.
void CatalogueServer::State::send_response(int fd, const Response& response, const HttpRequest* request,
                                           const FaultRule* fault) const {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options.io_timeout_ms);
    auto send_or_abort = [&](std::string_view data) {
        if (send_all(fd, data, deadline)) return true;
        abort_connection(fd);
        return false;
    };
    if (!send_or_abort(render_head(response, response.body.size()))) return;
    if (request && request->method == "HEAD") return;
    std::string_view body = response.body;
    if (fault && fault->cut_after >= 0 && static_cast<size_t>(fault->cut_after) < body.size()) {
        body = body.substr(0, static_cast<size_t>(fault->cut_after));
    }
    if (!fault || fault->trickle_bytes <= 0) {
        send_or_abort(body);
        return;
    }
    while (!body.empty()) {
        size_t piece = std::min(body.size(), static_cast<size_t>(fault->trickle_bytes));
        if (!send_or_abort(body.substr(0, piece))) return;
        body.remove_prefix(piece);
        if (body.empty()) break;
        if (!wait_ms(fault->trickle_interval_ms)) return;
        deadline += std::chrono::milliseconds(fault->trickle_interval_ms);
    }
}

Response CatalogueServer::State::media(const HttpRequest& request, const RouteCall& call,
                                       const std::string& extension) {
    const Song* song = catalogue.find_by_id(call.id);
    bool known_extension = call.route == "picture" ? extension == "png" : (extension == "mp3" || extension == "wav");
    if (!song || !known_extension) return plain(404, "no such " + call.route);
    if (call.route == "picture" && !song->picture) return plain(404, "no picture for this song");
    auto bytes = media_store.bytes(*song, extension);
    if (!bytes) return plain(503, "no MP3 encoder in this build");

    Response response;
    response.content_type = extension == "png" ? "image/png" : extension == "mp3" ? "audio/mpeg" : "audio/wav";
    response.headers.emplace_back("Accept-Ranges", "bytes");
    ByteRange range = resolve_byte_range(request.range, bytes->size());
    const std::string total = std::to_string(bytes->size());
    switch (range.outcome) {
        case RangeOutcome::Whole:
            response.body = *bytes;
            break;
        case RangeOutcome::Partial:
            response.status = 206;
            response.body = bytes->substr(range.first, range.last - range.first + 1);
            response.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                               std::to_string(range.last) + "/" + total);
            break;
        case RangeOutcome::Unsatisfiable:
            response.status = 416;
            response.headers.emplace_back("Content-Range", "bytes */" + total);
            break;
    }
    return response;
}

Response CatalogueServer::State::control(const HttpRequest& request) {
    if (request.path == "/_control/fault") {
        std::string error;
        auto rule = parse_fault_rule(request.query, error);
        if (!rule) return plain(400, error);
        std::lock_guard lock(mutex);
        faults.push_back(std::move(*rule));
        return plain(200, "ok " + std::to_string(faults.size()));
    }
    if (request.path == "/_control/clear") {
        std::lock_guard lock(mutex);
        faults.clear();
        return plain(200, "ok");
    }
    if (request.path == "/_control/log") {
        std::lock_guard lock(mutex);
        Response response;
        for (const auto& entry : log) {
            response.body += entry.route + "\t" + entry.parameters + "\t" + std::to_string(entry.status) + "\n";
        }
        return response;
    }
    return plain(404, "no such control route");
}

// The whole head must come within one time-out, so a client that trickles
// its request cannot hold a connection for long.
CatalogueServer::State::HeadResult CatalogueServer::State::read_head(int fd, std::string& head) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.io_timeout_ms);
    char buffer[4096];
    for (;;) {
        size_t end = head.find("\r\n\r\n");
        if (end != std::string::npos) {
            head.resize(end + 4);
            return head.size() > options.limits.max_head_bytes ? HeadResult::TooLarge : HeadResult::Complete;
        }
        if (head.size() > options.limits.max_head_bytes) return HeadResult::TooLarge;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting{fd, POLLIN, 0};
        if (left.count() <= 0 || stopping ||
            poll(&waiting, 1, static_cast<int>(std::min<long>(left.count(), 100))) < 0) {
            return HeadResult::TimedOut;
        }
        if (!(waiting.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return HeadResult::Closed;
        head.append(buffer, static_cast<size_t>(got));
    }
}

void CatalogueServer::State::serve(int fd) {
    std::string head;
    switch (read_head(fd, head)) {
        case HeadResult::Complete:
            break;
        case HeadResult::Closed:
            return;
        case HeadResult::TimedOut:
            if (!head.empty()) send_response(fd, plain(408, "incomplete request"), nullptr, nullptr);
            return;
        case HeadResult::TooLarge:
            record({"-", "", 431});
            send_response(fd, plain(431, "request head too large"), nullptr, nullptr);
            return;
    }

    ParsedRequest parsed = parse_http_request(head, options.limits);
    if (parsed.status != 0) {
        record({"-", "", parsed.status});
        send_response(fd, plain(parsed.status, parsed.reason), nullptr, nullptr);
        return;
    }
    const HttpRequest& request = parsed.request;
    const std::string host = served_host(fd);
    RouteAccess access = check_route_access(request, host);
    if (access.status != 0) {
        if (!is_control_route(request.path)) record({"-", "", access.status});
        send_response(fd, plain(access.status, access.reason), nullptr, nullptr);
        return;
    }
    if (is_control_route(request.path)) {
        send_response(fd, control(request), &request, nullptr);
        return;
    }

    // What is asked for: a routine, a media file or a picture. Each request is
    // logged before its answer goes out, so a client that has its answer finds
    // it in the log.
    std::string route = request.path.substr(1);
    RouteCall call;
    std::string extension;
    std::optional<Response> refusal;
    if (is_routine(route)) {
        CallCheck check = read_routine_call(route, request);
        call = check.call;
        if (check.status != 0) refusal = plain(check.status, check.reason);
    } else if (auto media_file = media_name(request.path, "/media/")) {
        call = {"media", "", media_file->first, 0};
        extension = media_file->second;
    } else if (auto picture_file = media_name(request.path, "/picture/")) {
        call = {"picture", "", picture_file->first, 0};
        extension = picture_file->second;
    } else if (request.path == "/singer_picture") {
        std::optional<std::string> singer = request.parameter("singer");
        if (!singer) refusal = plain(400, "missing argument: singer");
        call = {"singer_picture", "", singer.value_or(""), 0};
        extension = "png";
    } else if (request.path == "/redirect") {
        refusal = read_redirect(request, call);
    } else {
        refusal = plain(404, "no such route: " + request.path);
    }
    std::string log_route = is_routine(call.route) ? call.route : request.path.substr(1);
    if (refusal) {
        record({log_route, render_parameters(request), refusal->status});
        send_response(fd, *refusal, &request, nullptr);
        return;
    }

    std::optional<FaultRule> fault = take_fault(call);
    if (fault && fault->delay_ms > 0 && !wait_ms(fault->delay_ms)) return;
    if (fault && fault->close) {
        record({log_route, render_parameters(request), 0});
        return;
    }

    const std::string base_url = "http://" + host;
    Response response;
    if (fault && fault->body) {
        response.body = *fault->body;
    } else if (fault && fault->rows >= 0 && !is_file_route(call.route)) {
        response.body = generated_rows(call.route, fault->rows, base_url);
    } else if (fault && fault->status != 0) {
        response.body = "injected failure\n";
    } else if (call.route == "singer_picture") {
        const Song* song = catalogue.find_picture_of_artist(call.id);
        response = song ? media(request, {"picture", "", song->id, 0}, extension) : plain(404, "no picture of this singer");
    } else if (call.route == "redirect") {
        response = redirect(call);
    } else if (is_file_route(call.route)) {
        response = media(request, call, extension);
    } else {
        response.body = answer_routine(catalogue, call, base_url);
    }
    if (!is_file_route(call.route)) response.content_type = "text/plain; charset=GB18030";
    if (fault && fault->status != 0) response.status = fault->status;

    record({log_route, render_parameters(request), response.status});
    send_response(fd, response, &request, fault ? &*fault : nullptr);
}

}  // namespace catalogue
