#include "playback/lyric_file.h"

#include <system_error>

#include "library/player_state.h"
#include "platform/file_io.h"
#include "playback/lyric_places.h"
#include "playback/lyric_reader.h"
#include "playback/lyric_view.h"

namespace {

bool is_file(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

void load_lyric_file() {
    lyric_view.clear_lines();
    const LyricPlaces places =
        lyric_places(player_state.source, player_state.source_type, player_state.title, lrc_folder());
    const std::filesystem::path path =
        places.beside_song && is_file(*places.beside_song) ? *places.beside_song : places.program_copy;
    if (!is_file(path)) return;
    if (const std::optional<std::string> bytes = platform::read_file(path, max_lyric_file_bytes))
        lyric_view.parse_lrc(*bytes, playing_channel());
}
