// Which method and Host a request needs for its route. The control routes
// change the service's state, so they take only a POST whose Host is the
// address and port the connection came in on: a web page in the user's
// browser can neither send that simple request nor, by DNS rebinding, name
// that Host. The data and media routes take GET and HEAD. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

#include "http_request.h"

namespace catalogue {

inline constexpr std::string_view control_prefix = "/_control/";

bool is_control_route(std::string_view path);

struct RouteAccess {
    int status = 0;  // 0 when the request may go on, else the 4xx to answer
    std::string reason;
};

// `served_host` is "address:port" of the connection's own end.
RouteAccess check_route_access(const HttpRequest& request, std::string_view served_host);

}  // namespace catalogue
