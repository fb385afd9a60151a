// Feeds arbitrary bytes to the catalogue service's request parsing, the
// route access check, the routine argument checks and the Range resolution.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_range.h"
#include "catalogue_routes.h"
#include "http_request.h"
#include "route_access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    catalogue::ParsedRequest parsed = catalogue::parse_http_request(bytes);
    if (parsed.status != 0) return 0;
    const catalogue::HttpRequest& request = parsed.request;
    catalogue::check_route_access(request, "127.0.0.1:8080");
    for (auto routine : catalogue::routine_names) catalogue::read_routine_call(routine, request);
    catalogue::ByteRange range = catalogue::resolve_byte_range(request.range, 1000);
    if (range.outcome == catalogue::RangeOutcome::Partial && (range.first > range.last || range.last >= 1000)) {
        __builtin_trap();
    }
    return 0;
}
