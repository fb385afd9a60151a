#include "playback/lyric_copy.h"

#include "platform/file_io.h"
#include "playback/lyric_places.h"
#include "playback/lyric_reader.h"

#include <system_error>

bool store_lyric_copy(std::string_view title, std::string_view lyric) {
    if (lyric.empty() || lyric.size() > max_lyric_file_bytes) return false;
    const std::filesystem::path folder = lrc_folder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return platform::write_file_atomic(lyric_places({}, 0, title, folder).program_copy, lyric);
}
