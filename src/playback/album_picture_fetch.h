// Album pictures fetched without blocking the UI: the GET runs on a worker
// (http and https only, at most 5 redirects, 5 s to connect, 15 s in all,
// 8 MiB), which stores a picture of more than 800 bytes in the singer's cache
// file; then `done` runs on the UI thread with whether it stored one. The
// record of pending fetches is the UI thread's.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct PictureFetchLimits {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds total{15000};
    size_t max_bytes = size_t{8} << 20;
    long max_redirects = 5;
};

// The body of a GET within the limits; nothing on any failure (not http or
// https, an HTTP error, a redirect elsewhere, too large, too slow). Blocking.
std::optional<std::string> http_get(const std::string& url, const PictureFetchLimits& limits = {});

// Starts the fetch for `singer` (UI thread). A URL that is not http or https
// still answers through `done` (nothing stored), in order with the rest.
void start_album_picture_fetch(const std::string& url, const std::string& singer,
                               std::function<void(bool stored)> done);
// A fetch for this singer has not answered yet (UI thread).
bool album_picture_pending(std::string_view singer);

// Tests: shorter limits.
void set_picture_fetch_limits(const PictureFetchLimits& limits);
