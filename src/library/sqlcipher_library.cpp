#include "library/sqlcipher_library.h"

#include <optional>

#define PLAYER_STRINGIFY(text) #text
#define PLAYER_SONAME(name, major) "lib" #name ".so." PLAYER_STRINGIFY(major)

const SqlcipherLibrary* sqlcipher_library() {
    // The key derivation is libcrypto's own: opened by name beside the library that brings it.
    static const std::optional<SqlcipherLibrary> library = platform::load_library<SqlcipherLibrary>(
        {"libsqlcipher.so.0", PLAYER_SONAME(crypto, OPENSSL_SHLIB_VERSION)},
        [](SqlcipherLibrary& library, const platform::LibraryHandles& handles) {
            bool found = true;
            PLAYER_SQLCIPHER_FUNCTIONS(PLAYER_LIBRARY_FIND)
            // libcrypto would free its tables at exit while a worker may
            // still be deriving a key with them; the process takes them along.
            return found && library.OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
        });
    return library ? &*library : nullptr;
}

#undef PLAYER_SONAME
#undef PLAYER_STRINGIFY
