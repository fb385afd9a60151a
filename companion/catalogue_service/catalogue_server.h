// A small HTTP/1.1 server over POSIX sockets that answers the catalogue's
// data routines, its media (tones, pictures) and the control routes, and
// applies failure rules. One thread per connection; every answer closes its
// connection. start() and run() belong to one thread; stop(), add_fault()
// and request_log() may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "fault_rule.h"
#include "http_request.h"

namespace catalogue {

struct ServerOptions {
    std::string address = "127.0.0.1";
    uint16_t port = 0;  // 0 picks a free port
    int max_connections = 64;
    int io_timeout_ms = 5000;  // for the whole request head, and for the whole answer
    RequestLimits limits;
    std::string log_path;  // when set, the request log is appended here too
};

struct LogEntry {
    std::string route;
    std::string parameters;  // "name=value&..." decoded, in request order
    int status = 0;          // 0 when the connection was closed unanswered
};

class CatalogueServer {
public:
    CatalogueServer(Catalogue catalogue, ServerOptions options);
    ~CatalogueServer();  // stops and waits for open connections
    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    // Binds and listens; returns the bound port. Throws std::system_error.
    uint16_t start();
    // Serves until stop(), or until `keep_running` (asked every 100 ms) says no.
    void run(const std::function<bool()>& keep_running = {});
    void stop();

    void add_fault(FaultRule rule);
    void clear_faults();
    std::vector<LogEntry> request_log() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace catalogue
