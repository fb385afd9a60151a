#include "fault_rule.h"

#include <charconv>

#include "platform/percent_encoding.h"

namespace catalogue {

namespace {

constexpr long max_delay_ms = 60'000;
constexpr long max_rows = 1'000'000;

bool parse_long(const std::string& text, long low, long high, long& out) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

std::optional<std::string> decode_hex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = platform::hex_digit_value(hex[i]);
        int low = platform::hex_digit_value(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

std::optional<FaultRule> parse_fault_rule(const FieldList& fields, std::string& error) {
    FaultRule rule;
    for (const auto& field : fields) {
        const std::string& name = field.first;
        const std::string& value = field.second;
        long number = 0;
        auto number_in = [&](long low, long high) {
            if (parse_long(value, low, high, number)) return true;
            error = "bad value for " + name + ": " + value;
            return false;
        };
        if (name == "route") {
            rule.route = value;
        } else if (name == "keyword") {
            rule.keyword = value;
        } else if (name == "id") {
            rule.id = value;
        } else if (name == "page") {
            if (!number_in(1, 1'000'000)) return std::nullopt;
            rule.page = static_cast<int>(number);
        } else if (name == "delay_ms") {
            if (!number_in(0, max_delay_ms)) return std::nullopt;
            rule.delay_ms = static_cast<int>(number);
        } else if (name == "close") {
            if (value != "true" && value != "false") {
                error = "close must be true or false";
                return std::nullopt;
            }
            rule.close = value == "true";
        } else if (name == "status") {
            if (!number_in(100, 599)) return std::nullopt;
            rule.status = static_cast<int>(number);
        } else if (name == "body_hex") {
            rule.body = decode_hex(value);
            if (!rule.body) {
                error = "body_hex must be pairs of hex digits";
                return std::nullopt;
            }
        } else if (name == "rows") {
            if (!number_in(0, max_rows)) return std::nullopt;
            rule.rows = static_cast<int>(number);
        } else if (name == "cut_after") {
            if (!number_in(0, 1L << 40)) return std::nullopt;
            rule.cut_after = number;
        } else if (name == "trickle_bytes") {
            if (!number_in(1, 1 << 20)) return std::nullopt;
            rule.trickle_bytes = static_cast<int>(number);
        } else if (name == "trickle_interval_ms") {
            if (!number_in(0, max_delay_ms)) return std::nullopt;
            rule.trickle_interval_ms = static_cast<int>(number);
        } else if (name == "times") {
            if (!number_in(1, 1'000'000)) return std::nullopt;
            rule.times = static_cast<int>(number);
        } else {
            error = "unknown fault field: " + name;
            return std::nullopt;
        }
    }
    if (rule.trickle_interval_ms > 0 && rule.trickle_bytes == 0) rule.trickle_bytes = 1;
    return rule;
}

bool rule_matches(const FaultRule& rule, const RouteCall& call) {
    if (!rule.route.empty() && rule.route != "*" && rule.route != call.route) return false;
    if (!rule.keyword.empty() && rule.keyword != call.keyword) return false;
    if (!rule.id.empty() && rule.id != call.id) return false;
    if (rule.page != 0 && rule.page != call.page) return false;
    return true;
}

}  // namespace catalogue
