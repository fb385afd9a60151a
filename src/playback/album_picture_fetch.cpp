#include "playback/album_picture_fetch.h"

#include <map>
#include <mutex>

#include "library/library_hooks.h"
#include "platform/audio/network_source.h"
#include "platform/net/curl_library.h"
#include "platform/worker_thread.h"
#include "playback/album_cache.h"

namespace {

struct Body {
    std::string bytes;
    size_t max_bytes = 0;
};

size_t append_body(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    if (body->bytes.size() + n > body->max_bytes) return 0;  // aborts the transfer
    body->bytes.append(data, n);
    return n;
}

std::mutex limits_mutex;
PictureFetchLimits limits_in_use;

PictureFetchLimits current_limits() {
    std::lock_guard lock(limits_mutex);
    return limits_in_use;
}

// Singer -> fetches not yet answered. UI thread only.
std::map<std::string, int, std::less<>>& pending() {
    static std::map<std::string, int, std::less<>> singers;
    return singers;
}

}  // namespace

std::optional<std::string> http_get(const std::string& url, const PictureFetchLimits& limits) {
    if (!platform::is_http_url(url)) return std::nullopt;
    const platform::CurlLibrary* api = platform::curl_library();
    CURL* curl = api ? api->curl_easy_init() : nullptr;
    if (!curl) return std::nullopt;
    Body body{{}, limits.max_bytes};
    api->curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    api->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api->curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api->curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.max_redirects);
    api->curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    api->curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
    api->curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
    api->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    api->curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
    api->curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode result = api->curl_easy_perform(curl);
    api->curl_easy_cleanup(curl);
    if (result != CURLE_OK) return std::nullopt;
    return std::move(body.bytes);
}

void start_album_picture_fetch(const std::string& url, const std::string& singer,
                               std::function<void(bool stored)> done) {
    ++pending()[singer];
    auto answer = [singer, done = std::move(done)](bool stored) {
        run_on_ui_thread([singer, done, stored] {
            auto it = pending().find(singer);
            if (it != pending().end() && --it->second <= 0) pending().erase(it);
            if (done) done(stored);
        });
    };
    const PictureFetchLimits limits = current_limits();
    const bool started = platform::start_detached_thread([url, singer, limits, answer] {
        const std::optional<std::string> picture = http_get(url, limits);
        answer(picture && store_album_picture(singer, *picture));
    });
    if (!started) answer(false);
}

bool album_picture_pending(std::string_view singer) { return pending().contains(singer); }

void set_picture_fetch_limits(const PictureFetchLimits& limits) {
    std::lock_guard lock(limits_mutex);
    limits_in_use = limits;
}
