#include "platform/audio/fftw_library.h"

#include <optional>

namespace platform {

const FftwLibrary* fftw_library() {
    static const std::optional<FftwLibrary> library =
        load_library<FftwLibrary>({"libfftw3f.so.3"}, [](FftwLibrary& library, const LibraryHandles& handles) {
            bool found = true;
            PLAYER_FFTW_FUNCTIONS(PLAYER_LIBRARY_FIND)
            return found;
        });
    return library ? &*library : nullptr;
}

}  // namespace platform
