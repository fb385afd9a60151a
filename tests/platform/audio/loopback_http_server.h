// A tiny HTTP server on 127.0.0.1 for stream tests: serves one body (given,
// or made on the fly, endless if need be), can hold the body after a number
// of bytes until released, drip it slowly, redirect "/redirect" to "/song",
// and stay silent to test timeouts.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace audio_test {

class LoopbackHttpServer {
public:
    enum class Mode { Serve, Silent };
    struct Body {
        int64_t length = 0;  // -1: endless, sent without a Content-Length
        std::function<void(int64_t at, char* out, size_t size)> fill;  // the bytes from `at` on
    };
    struct Pace {
        size_t hold_after = std::string::npos;  // the body waits there for release()
        int bytes_per_second = 0;               // 0: as fast as the client takes it
    };
    explicit LoopbackHttpServer(std::string body, size_t hold_after = std::string::npos, Mode mode = Mode::Serve);
    LoopbackHttpServer(Body body, Pace pace, Mode mode = Mode::Serve);
    ~LoopbackHttpServer();
    std::string url(const std::string& path) const;
    // Lets a held body continue.
    void release();
    // Body bytes handed to the connection so far.
    int64_t sent() const { return sent_; }

private:
    void run();
    void serve(int client);
    bool send_body(int client);
    bool wait_writable(int client);

    Body body_;
    Pace pace_;
    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int64_t> sent_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace audio_test
