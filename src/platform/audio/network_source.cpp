#include "platform/audio/network_source.h"

#include "platform/code_page.h"
#include "platform/net/curl_library.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

bool is_http_url(const std::string& url) {
    auto starts = [&](const char* scheme) {
        const size_t n = std::strlen(scheme);
        return url.size() > n && equal_ignoring_ascii_case(std::string_view(url).substr(0, n), scheme);
    };
    // A control character would end the request line early or add a header of its own.
    const bool controls = std::any_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    return !controls && (starts("http://") || starts("https://"));
}

namespace {

// A file without a name, gone with its descriptor. /var/tmp before /tmp,
// which is often held in memory.
int open_spill_file() {
    std::vector<std::string> folders;
    if (const char* chosen = std::getenv("TMPDIR"); chosen && *chosen) folders.emplace_back(chosen);
    folders.emplace_back("/var/tmp");
    folders.emplace_back("/tmp");
    for (const std::string& folder : folders) {
        int file = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (file >= 0) return file;
        std::string name = folder + "/player-stream-XXXXXX";
        file = mkostemp(name.data(), O_CLOEXEC);
        if (file >= 0) {
            unlink(name.c_str());
            return file;
        }
    }
    return -1;
}

}  // namespace

// The multi handle outlives the download thread, so a free can wake it from any wait.
struct NetworkSource::Transfer {
    const CurlLibrary& api = *curl_library();  // loaded by start before any source exists
    CURLM* multi = api.curl_multi_init();
    CURL* easy = api.curl_easy_init();
    ~Transfer() {
        if (easy) api.curl_easy_cleanup(easy);
        if (multi) api.curl_multi_cleanup(multi);
    }
};

std::shared_ptr<NetworkSource> NetworkSource::start(const std::string& url, int64_t offset, Limits limits) {
    if (!is_http_url(url)) return nullptr;
    if (!curl_library()) return nullptr;
    int spill = open_spill_file();
    if (spill < 0) return nullptr;
    limits.kept_bytes = std::max<int64_t>(limits.kept_bytes, int64_t{1} << 20);
    std::shared_ptr<NetworkSource> source(new NetworkSource(spill, limits));
    if (!source->transfer_->multi || !source->transfer_->easy) return nullptr;
    source->thread_ = std::thread([raw = source.get(), url, offset = std::max<int64_t>(offset, 0)] { raw->run(url, offset); });
    return source;
}

NetworkSource::NetworkSource(int spill, Limits limits)
    : limits_(limits), spill_(spill), transfer_(std::make_unique<Transfer>()) {}

NetworkSource::~NetworkSource() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        transfer_->api.curl_multi_wakeup(transfer_->multi);
        thread_.join();
    }
    transfer_.reset();
    close(spill_);
}

void NetworkSource::run(std::string url, int64_t offset) {
    const CurlLibrary& api = transfer_->api;
    CURL* curl = transfer_->easy;
    auto write = +[](char* data, size_t size, size_t count, void* self) {
        return static_cast<NetworkSource*>(self)->receive(data, size * count);
    };
    api.curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    api.curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    api.curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    api.curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);  // a cancelled name lookup is left behind, not waited for
    api.curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
    // A read timeout: give up when less than one byte per second arrives for that long.
    api.curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(limits_.read.count() / 1000)));
    if (offset > 0) api.curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));
    api.curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
    api.curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    api.curl_multi_add_handle(transfer_->multi, curl);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (cancelled_) break;
        }
        int running = 0;
        if (api.curl_multi_perform(transfer_->multi, &running) != CURLM_OK || running == 0) break;
        api.curl_multi_poll(transfer_->multi, nullptr, 0, 1000, nullptr);
    }
    api.curl_multi_remove_handle(transfer_->multi, curl);
    std::lock_guard lock(mutex_);
    finished_ = true;
    if (size_ < 0 || received_ < size_) size_ = received_;
    changed_.notify_all();
}

size_t NetworkSource::receive(const char* data, size_t size) {
    std::unique_lock lock(mutex_);
    if (received_ == 0) {
        // The final response's headers are in by its first body bytes.
        curl_off_t length = -1;
        const CurlLibrary& api = transfer_->api;
        if (api.curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
            size_ = length;
    }
    const int64_t kept = limits_.kept_bytes;
    // Half the ring stays behind the reader for seeking back; the download
    // waits before it would overwrite that.
    auto room = [&] { return std::max<int64_t>(0, position_ - kept / 2) + kept - received_; };
    for (size_t done = 0; done < size;) {
        changed_.wait(lock, [&] { return cancelled_ || room() > 0; });
        if (cancelled_) return 0;
        int64_t at = received_ % kept;
        auto n = static_cast<size_t>(std::min({static_cast<int64_t>(size - done), room(), kept - at}));
        if (pwrite(spill_, data + done, n, at) != static_cast<ssize_t>(n)) return 0;  // a full disk ends the download
        received_ += static_cast<int64_t>(n);
        done += n;
        changed_.notify_all();
    }
    return size;
}

int64_t NetworkSource::read(uint8_t* out, size_t size) {
    std::unique_lock lock(mutex_);
    auto until = std::chrono::steady_clock::now() + limits_.read;
    if (deadline_) until = std::min(until, *deadline_);
    changed_.wait_until(lock, until, [&] { return cancelled_ || finished_ || received_ > position_; });
    if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
        missed_deadline_ = true;
        return -1;
    }
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(size), received_ - position_);
    if (n <= 0) return finished_ ? 0 : -1;
    const int64_t kept = limits_.kept_bytes;
    for (int64_t done = 0; done < n;) {
        int64_t at = position_ % kept;
        auto part = static_cast<size_t>(std::min(n - done, kept - at));
        if (pread(spill_, out + done, part, at) != static_cast<ssize_t>(part)) return -1;
        position_ += static_cast<int64_t>(part);
        done += static_cast<int64_t>(part);
    }
    changed_.notify_all();  // room for the download
    return n;
}

bool NetworkSource::seek(int64_t position) {
    std::lock_guard lock(mutex_);
    if (position < std::max<int64_t>(0, received_ - limits_.kept_bytes) || position > received_) return false;
    position_ = position;
    changed_.notify_all();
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
    return received_;
}

bool NetworkSource::ready(int64_t ahead) const {
    std::lock_guard lock(mutex_);
    return finished_ || received_ - position_ >= ahead;
}

bool NetworkSource::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void NetworkSource::set_deadline(std::optional<std::chrono::steady_clock::time_point> deadline) {
    {
        std::lock_guard lock(mutex_);
        deadline_ = deadline;
    }
    changed_.notify_all();
}

bool NetworkSource::missed_deadline() const {
    std::lock_guard lock(mutex_);
    return missed_deadline_;
}

}  // namespace platform
