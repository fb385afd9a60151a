// The answers of the catalogue's data routines: which arguments each takes
// and the GB18030 text it returns (rows split at "\r\n", fields at "|", "0"
// for none). Pure; any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "catalogue.h"
#include "http_request.h"
#include "route_call.h"

namespace catalogue {

// The data routines of the companion catalogue library, in its order.
inline constexpr std::array<std::string_view, 11> routine_names = {
    "sousou", "djkk_so", "So_qqmusic", "kuwo_so",    "kg_sokeyword", "kg_somi",
    "kgnew",  "kg_bsp",  "kgjx",       "kg_hashurl", "djkk_jx"};

bool is_routine(std::string_view name);

struct CallCheck {
    int status = 0;  // 0 when `call` is valid, else the 4xx to answer
    std::string reason;
    RouteCall call;
};

// Reads and checks the arguments `routine` takes from the request's query.
CallCheck read_routine_call(std::string_view routine, const HttpRequest& request);

// `base_url` ("http://host:port") starts the media and picture URLs.
std::string answer_routine(const Catalogue& catalogue, const RouteCall& call, std::string_view base_url);

// `count` made-up rows (or words) in the routine's format, for volume tests.
std::string generated_rows(std::string_view routine, int count, std::string_view base_url);

std::string stream_url(std::string_view base_url, const Song& song);
std::string picture_url(std::string_view base_url, const Song& song);

// Wraps every case-insensitive (ASCII) occurrence of `keyword` in "<em>"/"</em>".
std::string emphasise(std::string_view text, std::string_view keyword);

}  // namespace catalogue
