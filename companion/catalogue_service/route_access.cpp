#include "route_access.h"

namespace catalogue {

bool is_control_route(std::string_view path) { return path.substr(0, control_prefix.size()) == control_prefix; }

RouteAccess check_route_access(const HttpRequest& request, std::string_view served_host) {
    if (!is_control_route(request.path)) {
        if (request.method == "GET" || request.method == "HEAD") return {};
        return {405, "only GET and HEAD are served"};
    }
    if (request.method != "POST") return {405, "control routes take POST"};
    if (request.host != served_host) return {403, "control routes take Host " + std::string(served_host)};
    return {};
}

}  // namespace catalogue
