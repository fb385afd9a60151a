#include "platform/audio/ffmpeg_library.h"

#include "platform/worker_thread.h"

#include <optional>

namespace platform {

#define PLAYER_SONAME(name, major) "lib" #name ".so." AV_STRINGIFY(major)

const FfmpegLibrary* ffmpeg_library() {
    // libavformat brings libavcodec and libavutil along; the resampler stands apart.
    static const std::optional<FfmpegLibrary> library = load_library<FfmpegLibrary>(
        {PLAYER_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR), PLAYER_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR)},
        [](FfmpegLibrary& library, const LibraryHandles& handles) {
            bool found = true;
            PLAYER_FFMPEG_FUNCTIONS(PLAYER_LIBRARY_FIND)
            if (found) library.av_log_set_level(AV_LOG_QUIET);  // damaged files are expected input
            return found;
        });
    return library ? &*library : nullptr;
}

#undef PLAYER_SONAME

bool load_ffmpeg_library_soon() { return start_detached_thread([] { ffmpeg_library(); }); }

}  // namespace platform
