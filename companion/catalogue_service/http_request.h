// Parsing of one HTTP/1.1 request head into a plain record. Pure and
// thread-safe; every length is bounded so hostile input only ever yields a
// 4xx status.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace catalogue {

struct RequestLimits {
    size_t max_head_bytes = 16 * 1024;
    size_t max_target_bytes = 4096;
    size_t max_value_bytes = 512;  // one decoded query value
    size_t max_parameters = 32;
};

struct HttpRequest {
    std::string method;                                      // "GET", "HEAD" or "POST" (without a body)
    std::string path;                                        // percent-decoded, starts with "/"
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
    std::string range;                                       // the Range header, empty when absent
    std::string host;                                        // the Host header, empty when absent

    // The first value of `name`, or nothing.
    std::optional<std::string> parameter(std::string_view name) const;
};

struct ParsedRequest {
    int status = 0;      // 0 when `request` is valid, else the 4xx/5xx to answer
    std::string reason;  // why, for the error body
    HttpRequest request;
};

// `head` is everything up to and including the blank line.
ParsedRequest parse_http_request(std::string_view head, const RequestLimits& limits = {});

}  // namespace catalogue
