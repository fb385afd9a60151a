// A download in progress as a byte source: libcurl on its own thread fills a
// growing buffer that the decoder reads. http and https only, redirects
// followed, connect and read timeouts. Reads wait for bytes (up to the read
// timeout); seeks reach only what has arrived.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/byte_source.h"

namespace platform {

class NetworkSource final : public ByteSource {
public:
    struct Timeouts {
        std::chrono::milliseconds connect{10000};
        std::chrono::milliseconds read{15000};
    };
    // Null for a URL that is not http or https. `offset` asks for the bytes from there on.
    static std::shared_ptr<NetworkSource> start(const std::string& url, int64_t offset, Timeouts timeouts);
    NetworkSource(const std::string& url, int64_t offset, Timeouts timeouts);
    ~NetworkSource() override;  // cancels and joins the download

    int64_t read(uint8_t* out, size_t size) override;
    bool seek(int64_t position) override;
    int64_t position() const override;
    int64_t size() const override;
    int64_t available() const override;
    bool ready(int64_t ahead) const override;
    bool is_local() const override { return false; }
    // True once the download ended, completely or not.
    bool finished() const;

private:
    void run(std::string url, int64_t offset);
    size_t receive(const char* data, size_t size);

    Timeouts timeouts_;
    void* curl_ = nullptr;  // the download thread's own
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::string buffer_;
    int64_t position_ = 0;
    int64_t size_ = -1;
    bool finished_ = false;
    bool cancelled_ = false;
    std::thread thread_;
};

}  // namespace platform
