// A download in progress as a byte source: libcurl on its own thread spills
// what arrives into an unlinked temporary file that the decoder reads, so a
// stream holds little memory however long it runs. The file is a ring of
// `kept_bytes`: a longer stream keeps its latest part, at least half of it
// behind the reader for seeking back, and the download waits for the reader
// before it would overwrite that half. http and https only,
// redirects followed, connect and read timeouts. Reads wait for bytes (up to
// the read timeout, or the deadline while opening); seeks reach only what is kept.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/byte_source.h"

namespace platform {

// The one check of a web address: http:// or https://, any case, with something after it,
// and no control character (CR, LF, tab, NUL, DEL) anywhere.
bool is_http_url(const std::string& url);

class NetworkSource final : public ByteSource {
public:
    struct Limits {
        std::chrono::milliseconds connect{10000};
        std::chrono::milliseconds read{15000};
        int64_t kept_bytes = int64_t{256} << 20;  // at least 1 MiB
    };
    // Null for a URL that is not http or https, or when no spill file can be
    // made. `offset` asks for the bytes from there on.
    static std::shared_ptr<NetworkSource> start(const std::string& url, int64_t offset, Limits limits);
    ~NetworkSource() override;  // cancels the download; waits at most for one step of libcurl

    int64_t read(uint8_t* out, size_t size) override;
    bool seek(int64_t position) override;
    int64_t position() const override;
    int64_t size() const override;
    int64_t available() const override;
    bool ready(int64_t ahead) const override;
    bool is_local() const override { return false; }
    // True once the download ended, completely or not.
    bool finished() const;
    // While set, reads fail once the time passes (opening has one overall deadline).
    void set_deadline(std::optional<std::chrono::steady_clock::time_point> deadline);
    // True when a read failed because the deadline passed.
    bool missed_deadline() const;

private:
    struct Transfer;
    NetworkSource(int spill, Limits limits);
    void run(std::string url, int64_t offset);
    size_t receive(const char* data, size_t size);

    Limits limits_;
    int spill_;  // the ring file
    std::unique_ptr<Transfer> transfer_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int64_t received_ = 0;  // bytes that arrived; the ring holds the last kept_bytes of them
    int64_t position_ = 0;
    int64_t size_ = -1;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool missed_deadline_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
    std::thread thread_;
};

}  // namespace platform
