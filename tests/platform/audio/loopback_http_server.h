// A tiny HTTP server on 127.0.0.1 for stream tests: serves one body, can
// hold the body after a number of bytes until released, redirects
// "/redirect" to "/song", and can stay silent to test timeouts.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace audio_test {

class LoopbackHttpServer {
public:
    enum class Mode { Serve, Silent };
    explicit LoopbackHttpServer(std::string body, size_t hold_after = std::string::npos, Mode mode = Mode::Serve);
    ~LoopbackHttpServer();
    std::string url(const std::string& path) const;
    // Lets a held body continue.
    void release();

private:
    void run();
    void serve(int client);

    std::string body_;
    size_t hold_after_;
    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace audio_test
