#include "http_request.h"

#include "platform/code_page.h"
#include "platform/percent_encoding.h"

namespace catalogue {

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

ParsedRequest failure(int status, std::string reason) {
    ParsedRequest parsed;
    parsed.status = status;
    parsed.reason = std::move(reason);
    return parsed;
}

}  // namespace

std::optional<std::string> HttpRequest::parameter(std::string_view name) const {
    for (const auto& [key, value] : query) {
        if (key == name) return value;
    }
    return std::nullopt;
}

ParsedRequest parse_http_request(std::string_view head, const RequestLimits& limits) {
    if (head.size() > limits.max_head_bytes) return failure(431, "request head too large");

    size_t line_end = head.find("\r\n");
    if (line_end == std::string_view::npos) return failure(400, "malformed request line");
    std::string_view line = head.substr(0, line_end);

    size_t first_space = line.find(' ');
    size_t last_space = line.rfind(' ');
    if (first_space == std::string_view::npos || first_space == last_space) {
        return failure(400, "malformed request line");
    }
    std::string_view method = line.substr(0, first_space);
    std::string_view target = line.substr(first_space + 1, last_space - first_space - 1);
    std::string_view version = line.substr(last_space + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return failure(505, "unsupported HTTP version");
    if (method != "GET" && method != "HEAD" && method != "POST") return failure(405, "only GET and HEAD are served");
    if (target.size() > limits.max_target_bytes) return failure(414, "request target too long");
    if (target.empty() || target.front() != '/') return failure(400, "request target must be a path");

    ParsedRequest parsed;
    HttpRequest& request = parsed.request;
    request.method = std::string(method);

    size_t question = target.find('?');
    auto path = platform::percent_decoded(target.substr(0, question), false);
    if (!path || path->find('\0') != std::string::npos) return failure(400, "malformed path");
    request.path = std::move(*path);

    if (question != std::string_view::npos) {
        std::string_view query = target.substr(question + 1);
        while (!query.empty()) {
            size_t amp = query.find('&');
            std::string_view pair = query.substr(0, amp);
            query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
            if (pair.empty()) continue;
            size_t equals = pair.find('=');
            auto name = platform::percent_decoded(pair.substr(0, equals), true);
            auto value = platform::percent_decoded(
                equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1), true);
            if (!name || !value) return failure(400, "malformed query escape");
            if (value->size() > limits.max_value_bytes) return failure(414, "parameter " + *name + " too long");
            if (!platform::is_valid_utf8(*name) || !platform::is_valid_utf8(*value))
                return failure(400, "parameters must be UTF-8");
            if (request.query.size() == limits.max_parameters) return failure(414, "too many parameters");
            request.query.emplace_back(std::move(*name), std::move(*value));
        }
    }

    std::string_view rest = head.substr(line_end + 2);
    bool host_seen = false;
    while (!rest.empty()) {
        size_t end = rest.find("\r\n");
        if (end == std::string_view::npos) return failure(400, "malformed header");
        std::string_view header = rest.substr(0, end);
        rest = rest.substr(end + 2);
        if (header.empty()) break;
        size_t colon = header.find(':');
        if (colon == std::string_view::npos || colon == 0) return failure(400, "malformed header");
        std::string_view name = header.substr(0, colon);
        std::string_view value = trim(header.substr(colon + 1));
        if (platform::equal_ignoring_ascii_case(name, "Range")) {
            request.range = std::string(value);
        } else if (platform::equal_ignoring_ascii_case(name, "Host")) {
            if (host_seen) return failure(400, "more than one Host header");
            host_seen = true;
            request.host = std::string(value);
        } else if (platform::equal_ignoring_ascii_case(name, "Transfer-Encoding")) {
            return failure(400, "request bodies are not accepted");
        } else if (platform::equal_ignoring_ascii_case(name, "Content-Length") && value != "0") {
            return failure(413, "request bodies are not accepted");
        }
    }
    return parsed;
}

}  // namespace catalogue
