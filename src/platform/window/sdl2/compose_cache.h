// Xlib's input method, which SDL opens as its video starts, reads the
// locale's compose table each time: 15-20 ms for a UTF-8 locale, on the way
// to the first window. It keeps a parsed copy, read back in about 2 ms, only
// in a cache folder that already exists, and has none by default. The
// player names a folder of its own among the user's caches.
#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace platform {

struct ComposeCacheSetting {
    const char* compose_cache = nullptr;  // XCOMPOSECACHE
    const char* cache_home = nullptr;     // XDG_CACHE_HOME
    const char* home = nullptr;           // HOME
    bool own_cache_exists = false;        // Xlib's own ~/.compose-cache
    uid_t user = 0;                       // effective
};

// The folder to name in XCOMPOSECACHE. None where the user named one, where
// Xlib already has its own folder, or for root, for whom Xlib keeps none.
std::optional<std::string> compose_cache_folder(const ComposeCacheSetting& setting);

// Makes the folder (private to the user) and names it for Xlib. Sets the
// environment: for the start of the program, before its other threads run.
void use_compose_cache();

}  // namespace platform
