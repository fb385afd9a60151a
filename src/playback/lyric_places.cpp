#include "playback/lyric_places.h"

#include "library/player_state.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "playback/safe_file_name.h"

#include <system_error>

namespace {

std::optional<std::filesystem::path> beside(std::string_view source, int32_t source_type) {
    if (source_type != static_cast<int32_t>(SongSource::Local)) return std::nullopt;
    std::filesystem::path song(platform::gb18030_to_utf8(source));
    if (!song.is_absolute() || !song.has_filename()) return std::nullopt;
    const std::string name = song.filename().string();
    const size_t dot = name.rfind('.');
    // A name that starts with its only dot has no extension to replace.
    song.replace_filename(dot == std::string::npos || dot == 0 ? name + ".lrc" : name.substr(0, dot) + ".lrc");
    return song;
}

}  // namespace

LyricPlaces lyric_places(std::string_view source, int32_t source_type, std::string_view title,
                         const std::filesystem::path& lrc_folder) {
    return {beside(source, source_type), lrc_folder / (safe_file_name(title) + ".lrc")};
}

std::filesystem::path lrc_folder() { return platform::native_path("\\Lrc"); }

bool remove_lyric_file(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::remove(file, error);
}
