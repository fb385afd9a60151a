#include "platform/audio/ffmpeg_library.h"

#include "platform/worker_thread.h"

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <optional>

namespace platform {
namespace {

#define PLAYER_SONAME(name, major) "lib" #name ".so." AV_STRINGIFY(major)
// libavformat brings libavcodec and libavutil along; the resampler stands apart.
constexpr std::array library_files = {
    PLAYER_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR),
    PLAYER_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
};
#undef PLAYER_SONAME

using Handles = std::array<void*, library_files.size()>;

void* find_function(const Handles& handles, const char* name) {
    for (void* handle : handles)
        if (void* function = dlsym(handle, name)) return function;
    return nullptr;
}

std::optional<FfmpegLibrary> load() {
    Handles handles{};
    for (size_t i = 0; i < library_files.size(); ++i) {
        handles[i] = dlopen(library_files[i], RTLD_LAZY | RTLD_LOCAL);
        if (!handles[i]) return std::nullopt;
    }
    FfmpegLibrary library;
    bool complete = true;
#define PLAYER_FFMPEG_FIND(name)                                                       \
    library.name = reinterpret_cast<decltype(&::name)>(find_function(handles, #name)); \
    complete = complete && library.name;
    PLAYER_FFMPEG_FUNCTIONS(PLAYER_FFMPEG_FIND)
#undef PLAYER_FFMPEG_FIND
    if (!complete) return std::nullopt;
    library.av_log_set_level(AV_LOG_QUIET);  // damaged files are expected input
    return library;
}

}  // namespace

const FfmpegLibrary* ffmpeg_library() {
    static const std::optional<FfmpegLibrary> library = load();
    return library ? &*library : nullptr;
}

void load_ffmpeg_library_soon() {
    static std::atomic_flag started;
    if (!started.test_and_set()) start_detached_thread([] { ffmpeg_library(); });
}

}  // namespace platform
