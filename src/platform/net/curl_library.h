// libcurl opened on first use, not at program start: it and the libraries it
// brings (TLS, Kerberos, LDAP, SSH) are a fifth of what the loader would map
// and relocate before the first window, which downloads nothing.
#pragma once

#include <curl/curl.h>

#include "platform/library_loader.h"

namespace platform {

#define PLAYER_CURL_FUNCTIONS(X)                                                                                   \
    X(curl_easy_cleanup)                                                                                           \
    X(curl_easy_getinfo) X(curl_easy_init) X(curl_easy_perform) X(curl_easy_setopt) X(curl_global_init)            \
        X(curl_multi_add_handle) X(curl_multi_cleanup) X(curl_multi_init) X(curl_multi_perform) X(curl_multi_poll) \
            X(curl_multi_remove_handle) X(curl_multi_wakeup)

struct CurlLibrary {
    PLAYER_CURL_FUNCTIONS(PLAYER_LIBRARY_POINTER)
};

// The functions, loaded and globally initialised once by the first caller on
// any thread and kept for the program's life; null when the library, one of
// the functions or its initialisation is missing.
const CurlLibrary* curl_library();

}  // namespace platform
