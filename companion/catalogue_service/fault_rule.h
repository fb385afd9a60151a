// Failure injection: a rule matches requests by route and optionally by
// keyword, id or page, and changes how the service answers them. Pure
// records and functions; the server applies them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "route_call.h"

namespace catalogue {

struct FaultRule {
    // Match; an empty text or 0 matches anything.
    std::string route{};
    std::string keyword{};
    std::string id{};
    int page = 0;

    // Effect, applied in this order: wait, then close or answer.
    int delay_ms = 0;
    bool close = false;                 // close the connection without an answer
    int status = 0;                     // answer with this status instead
    std::optional<std::string> body{};  // raw answer bytes instead of the catalogue's
    int rows = -1;                      // this many generated rows instead
    long cut_after = -1;                // send this many body bytes, then close
    int trickle_bytes = 0;              // send the body in pieces of this size...
    int trickle_interval_ms = 0;        // ...this far apart
    int times = -1;                     // uses left; -1 for ever
};

using FieldList = std::vector<std::pair<std::string, std::string>>;

// Builds a rule from name/value texts (query parameters or a data-file
// object); nothing and a reason in `error` for an unknown name or bad value.
std::optional<FaultRule> parse_fault_rule(const FieldList& fields, std::string& error);

bool rule_matches(const FaultRule& rule, const RouteCall& call);

// "00ff7C" -> bytes; nothing when the text is not pairs of hex digits.
std::optional<std::string> decode_hex(std::string_view hex);

}  // namespace catalogue
