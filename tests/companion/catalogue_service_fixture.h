// Starts the catalogue service (build/bin/catalogue_service) as a child
// process on 127.0.0.1 with a free port, waits for it to report the port,
// and stops it by its process id. For every test that needs the online
// catalogues. Create and destroy on one thread.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "companion/catalogue_service_http_client.h"

extern char** environ;

namespace catalogue_test {

inline std::string catalogue_service_program() { return PLAYER_PROGRAM_DIR "/catalogue_service"; }

inline std::string demo_catalogue_path() { return PLAYER_PROGRAM_DIR "/catalogue_demo.json"; }

// Waits up to `timeout_ms` for child `pid` to end; its exit status, or nothing.
inline std::optional<int> wait_for_exit(pid_t pid, int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0 || std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Reads the service's first line (its port) from `fd`; 0 when none came in time.
// Generous: a sanitizer build on a loaded machine takes seconds to start.
inline uint16_t read_port_line(int fd, int timeout_ms = 60000) {
    std::string line;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd waiting{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return 0;
        char buffer[64];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return 0;
        line.append(buffer, static_cast<size_t>(n));
    }
    int port = std::atoi(line.c_str());
    return port > 0 && port < 65536 ? static_cast<uint16_t>(port) : 0;
}

class CatalogueService {
public:
    struct Options {
        std::string data_json{};                        // written to a temporary data file when set...
        std::string data_path = demo_catalogue_path();  // ...else this file is served
        std::string address = "127.0.0.1";              // empty: the service's default
        double lifetime_seconds = 120;                  // a crashed test never leaves it running long
        std::vector<std::string> extra_arguments{};
    };

    CatalogueService() : CatalogueService(Options{}) {}

    explicit CatalogueService(Options options) {
        std::string data_path = options.data_path;
        if (!options.data_json.empty()) {
            folder_ = std::filesystem::temp_directory_path() /
                      ("catalogue_service_" + std::to_string(getpid()) + "_" + std::to_string(next_folder_number()));
            std::filesystem::create_directories(folder_);
            data_path = (folder_ / "catalogue.json").string();
            std::ofstream(data_path, std::ios::binary) << options.data_json;
        }
        std::vector<std::string> arguments = {catalogue_service_program(),
                                              "--port",
                                              "0",
                                              "--data",
                                              data_path,
                                              "--lifetime",
                                              std::to_string(options.lifetime_seconds)};
        if (!options.address.empty()) arguments.insert(arguments.end(), {"--address", options.address});
        arguments.insert(arguments.end(), options.extra_arguments.begin(), options.extra_arguments.end());
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        int pipe_fds[2];
        if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_fds[1]);
        if (pid_ > 0) port_ = read_port_line(pipe_fds[0]);
        close(pipe_fds[0]);
    }

    ~CatalogueService() {
        stop();
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    CatalogueService(const CatalogueService&) = delete;
    CatalogueService& operator=(const CatalogueService&) = delete;

    // 0 when the service did not start.
    uint16_t port() const { return port_; }
    pid_t pid() const { return pid_; }
    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    HttpReply get(const std::string& target, const std::vector<std::string>& headers = {}) const {
        return http_get(port_, target, headers);
    }

    // The control routes take POST.
    HttpReply post(const std::string& target, const std::vector<std::string>& headers = {}) const {
        return http_request(port_, "POST", target, headers);
    }

    // Adds a failure rule at run time: `fields` is a query ("route=kgjx&status=500").
    bool add_fault(const std::string& fields) const { return post("/_control/fault?" + fields).status == 200; }
    bool clear_faults() const { return post("/_control/clear").status == 200; }
    // One line per request: route, tab, parameters, tab, status.
    std::string request_log() const { return post("/_control/log").body; }

    // Waits for the service to end by itself; its exit status, or nothing.
    std::optional<int> wait(int timeout_ms) {
        if (pid_ <= 0) return exit_status_;
        exit_status_ = wait_for_exit(pid_, timeout_ms);
        if (exit_status_) pid_ = -1;
        return exit_status_;
    }

    // SIGTERM, then SIGKILL when it has not ended within half a minute (a
    // sanitizer build on a loaded machine takes seconds to end); the exit
    // status of a service that ended by itself, nothing when it was killed.
    std::optional<int> stop() {
        if (pid_ <= 0) return exit_status_;
        kill(pid_, SIGTERM);
        exit_status_ = wait_for_exit(pid_, 30000);
        if (!exit_status_) {
            kill(pid_, SIGKILL);
            wait_for_exit(pid_, 2000);
        }
        pid_ = -1;
        return exit_status_;
    }

private:
    static int next_folder_number() {
        static std::atomic<int> number{0};
        return ++number;
    }

    pid_t pid_ = -1;
    uint16_t port_ = 0;
    std::optional<int> exit_status_;
    std::filesystem::path folder_;
};

}  // namespace catalogue_test
