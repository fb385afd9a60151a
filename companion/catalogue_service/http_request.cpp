#include "http_request.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace catalogue {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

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

std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            int high = hex_value(text[i + 1]);
            int low = hex_value(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == '+' && plus_is_space) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string percent_encode(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

bool is_valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = (code << 6) | (t & 0x3F);
        }
        static constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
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
    auto path = percent_decode(target.substr(0, question), false);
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
            auto name = percent_decode(pair.substr(0, equals), true);
            auto value =
                percent_decode(equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1), true);
            if (!name || !value) return failure(400, "malformed query escape");
            if (value->size() > limits.max_value_bytes) return failure(414, "parameter " + *name + " too long");
            if (!is_valid_utf8(*name) || !is_valid_utf8(*value)) return failure(400, "parameters must be UTF-8");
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
        if (equals_ignoring_case(name, "Range")) {
            request.range = std::string(value);
        } else if (equals_ignoring_case(name, "Host")) {
            if (host_seen) return failure(400, "more than one Host header");
            host_seen = true;
            request.host = std::string(value);
        } else if (equals_ignoring_case(name, "Transfer-Encoding")) {
            return failure(400, "request bodies are not accepted");
        } else if (equals_ignoring_case(name, "Content-Length") && value != "0") {
            return failure(413, "request bodies are not accepted");
        }
    }
    return parsed;
}

}  // namespace catalogue
