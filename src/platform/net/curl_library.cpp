#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <optional>

namespace platform {
namespace {

// The name libcurl 7 and 8 both go by.
constexpr const char* library_file = "libcurl.so.4";

std::optional<CurlLibrary> load() {
    void* handle = dlopen(library_file, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    CurlLibrary library;
    bool complete = true;
#define PLAYER_CURL_FIND(name)                                                   \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && library.name;
    PLAYER_CURL_FUNCTIONS(PLAYER_CURL_FIND)
#undef PLAYER_CURL_FIND
    // Once, before any handle exists and on one thread: libcurl's rule.
    if (!complete || library.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
    return library;
}

}  // namespace

const CurlLibrary* curl_library() {
    static const std::optional<CurlLibrary> library = load();
    return library ? &*library : nullptr;
}

}  // namespace platform
