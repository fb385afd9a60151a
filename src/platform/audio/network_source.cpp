#include "platform/audio/network_source.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

bool is_http_url(const std::string& url) {
    auto starts = [&](const char* scheme) {
        size_t n = std::strlen(scheme);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

}  // namespace

std::shared_ptr<NetworkSource> NetworkSource::start(const std::string& url, int64_t offset, Timeouts timeouts) {
    if (!is_http_url(url)) return nullptr;
    static const bool curl_ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curl_ready) return nullptr;
    return std::make_shared<NetworkSource>(url, std::max<int64_t>(offset, 0), timeouts);
}

NetworkSource::NetworkSource(const std::string& url, int64_t offset, Timeouts timeouts) : timeouts_(timeouts) {
    thread_ = std::thread([this, url, offset] { run(url, offset); });
}

NetworkSource::~NetworkSource() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    arrived_.notify_all();
    thread_.join();
}

void NetworkSource::run(std::string url, int64_t offset) {
    CURL* curl = curl_easy_init();
    curl_ = curl;
    if (curl) {
        auto write = +[](char* data, size_t size, size_t count, void* self) {
            return static_cast<NetworkSource*>(self)->receive(data, size * count);
        };
        auto progress = +[](void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
            auto* source = static_cast<NetworkSource*>(self);
            std::lock_guard lock(source->mutex_);
            return source->cancelled_ ? 1 : 0;
        };
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
        // A read timeout: give up when less than one byte per second arrives for that long.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(timeouts_.read.count() / 1000)));
        if (offset > 0) curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
    }
    std::lock_guard lock(mutex_);
    finished_ = true;
    if (size_ < 0 || static_cast<int64_t>(buffer_.size()) < size_) size_ = static_cast<int64_t>(buffer_.size());
    arrived_.notify_all();
}

size_t NetworkSource::receive(const char* data, size_t size) {
    std::lock_guard lock(mutex_);
    if (cancelled_) return 0;
    if (buffer_.empty()) {
        // The final response's headers are in by its first body bytes.
        curl_off_t length = -1;
        if (curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length >= 0)
            size_ = length;
    }
    buffer_.append(data, size);
    arrived_.notify_all();
    return size;
}

int64_t NetworkSource::read(uint8_t* out, size_t size) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeouts_.read,
                      [&] { return cancelled_ || finished_ || static_cast<int64_t>(buffer_.size()) > position_; });
    int64_t n = std::min<int64_t>(static_cast<int64_t>(size), static_cast<int64_t>(buffer_.size()) - position_);
    if (n <= 0) return finished_ ? 0 : -1;
    std::memcpy(out, buffer_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

bool NetworkSource::seek(int64_t position) {
    std::lock_guard lock(mutex_);
    if (position < 0 || position > static_cast<int64_t>(buffer_.size())) return false;
    position_ = position;
    return true;
}

int64_t NetworkSource::position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

int64_t NetworkSource::size() const {
    std::lock_guard lock(mutex_);
    return size_;
}

int64_t NetworkSource::available() const {
    std::lock_guard lock(mutex_);
    return static_cast<int64_t>(buffer_.size());
}

bool NetworkSource::ready(int64_t ahead) const {
    std::lock_guard lock(mutex_);
    return finished_ || static_cast<int64_t>(buffer_.size()) - position_ >= ahead;
}

bool NetworkSource::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

}  // namespace platform
