// What one request asks of the catalogue, reduced to the facts that routing
// and failure rules look at.
#pragma once

#include <string>

namespace catalogue {

struct RouteCall {
    std::string route;    // routine name, "media", "picture", "singer_picture" or "redirect"
    std::string keyword;  // UTF-8; search routines only
    std::string id;       // song hash, song id or media name (the singer for singer_picture, the target for redirect)
    int page = 0;         // 1-based; 0 when the route takes none (the hops left for redirect)
};

}  // namespace catalogue
