#include "byte_range.h"

#include <charconv>
#include <optional>

namespace catalogue {

namespace {

std::optional<size_t> parse_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    size_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ByteRange resolve_byte_range(std::string_view header, size_t length) {
    constexpr std::string_view prefix = "bytes=";
    if (header.substr(0, prefix.size()) != prefix) return {};
    std::string_view range = header.substr(prefix.size());
    if (range.find(',') != std::string_view::npos) return {};
    size_t dash = range.find('-');
    if (dash == std::string_view::npos) return {};
    std::string_view first_text = range.substr(0, dash);
    std::string_view last_text = range.substr(dash + 1);

    if (first_text.empty()) {
        auto suffix = parse_number(last_text);
        if (!suffix) return {};
        if (*suffix == 0 || length == 0) return {RangeOutcome::Unsatisfiable};
        size_t count = *suffix < length ? *suffix : length;
        return {RangeOutcome::Partial, length - count, length - 1};
    }
    auto first = parse_number(first_text);
    if (!first) return {};
    size_t last = length == 0 ? 0 : length - 1;
    if (!last_text.empty()) {
        auto requested = parse_number(last_text);
        if (!requested || *requested < *first) return {};
        if (*requested < last) last = *requested;
    }
    if (*first >= length) return {RangeOutcome::Unsatisfiable};
    return {RangeOutcome::Partial, *first, last};
}

}  // namespace catalogue
