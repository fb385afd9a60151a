// catalogue_service: a stand-in for the online catalogues, answering the
// companion catalogue library's routines over HTTP with made-up songs.
// Prints its port on the first line, then serves until its lifetime ends,
// its parent process dies, or it gets SIGTERM.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "catalogue_server.h"
#include "platform/program_path.h"

namespace {

volatile std::sig_atomic_t terminate_requested = 0;

void on_terminate(int) { terminate_requested = 1; }

struct Arguments {
    catalogue::ServerOptions server;
    std::string data_path;
    double lifetime_seconds = 0;  // 0: no limit
};

[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "catalogue_service: " << problem << "\n"
              << "usage: catalogue_service [--address 127.0.0.1] [--port 0] [--data FILE]\n"
              << "                         [--lifetime SECONDS] [--log FILE]\n"
              << "                         [--max-connections N] [--io-timeout-ms N]\n";
    std::exit(2);
}

double number_argument(const std::string& name, const std::string& text, double low, double high) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(value >= low && value <= high)) usage("bad value for " + name);
    return value;
}

Arguments parse_arguments(int argc, char** argv) {
    Arguments arguments;
    arguments.data_path = (platform::program_folder() / "catalogue_demo.json").string();
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc) usage("missing value for " + name);
        std::string value = argv[++i];
        if (name == "--address")
            arguments.server.address = value;
        else if (name == "--port")
            arguments.server.port = static_cast<uint16_t>(number_argument(name, value, 0, 65535));
        else if (name == "--data")
            arguments.data_path = value;
        else if (name == "--lifetime")
            arguments.lifetime_seconds = number_argument(name, value, 0, 1e7);
        else if (name == "--log")
            arguments.server.log_path = value;
        else if (name == "--max-connections")
            arguments.server.max_connections = static_cast<int>(number_argument(name, value, 1, 10000));
        else if (name == "--io-timeout-ms")
            arguments.server.io_timeout_ms = static_cast<int>(number_argument(name, value, 1, 600000));
        else
            usage("unknown option " + name);
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    const pid_t parent = getppid();
    const auto started = std::chrono::steady_clock::now();
    Arguments arguments = parse_arguments(argc, argv);

    std::ifstream file(arguments.data_path, std::ios::binary);
    if (!file) {
        std::cerr << "catalogue_service: cannot read " << arguments.data_path << "\n";
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();

    try {
        catalogue::CatalogueServer server(catalogue::load_catalogue(text.str()), arguments.server);
        uint16_t port = server.start();
        std::printf("%u\n", static_cast<unsigned>(port));
        std::fflush(stdout);

        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGTERM, on_terminate);
        std::signal(SIGINT, on_terminate);
        const auto lifetime = std::chrono::duration<double>(arguments.lifetime_seconds);
        server.run([&] {
            if (terminate_requested) return false;
            if (getppid() != parent) return false;
            return arguments.lifetime_seconds <= 0 || std::chrono::steady_clock::now() - started < lifetime;
        });
    } catch (const std::exception& error) {
        std::cerr << "catalogue_service: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
