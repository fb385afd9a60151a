#include "playback/opencc_library.h"

#include <optional>

const OpenccLibrary* opencc_library() {
    static const std::optional<OpenccLibrary> library = platform::load_library<OpenccLibrary>(
        {"libopencc.so.1.1"}, [](OpenccLibrary& library, const platform::LibraryHandles& handles) {
            bool found = true;
            PLAYER_OPENCC_FUNCTIONS(PLAYER_LIBRARY_FIND)
            return found;
        });
    return library ? &*library : nullptr;
}
