#include "platform/net/curl_library.h"

#include <optional>

namespace platform {

const CurlLibrary* curl_library() {
    // libcurl 7 and 8 both go by libcurl.so.4.
    static const std::optional<CurlLibrary> library =
        load_library<CurlLibrary>({"libcurl.so.4"}, [](CurlLibrary& library, const LibraryHandles& handles) {
            bool found = true;
            PLAYER_CURL_FUNCTIONS(PLAYER_LIBRARY_FIND)
            // Once, before any handle exists and on one thread: libcurl's rule.
            return found && library.curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        });
    return library ? &*library : nullptr;
}

}  // namespace platform
