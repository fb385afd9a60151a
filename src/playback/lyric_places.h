// Where a song's lyric file lies: beside the song, then the program's own
// copy in "\Lrc\". Shared by the lyric reader and the lyric deleters, so
// neither can reach a file that is not the song's lyric. Any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

struct LyricPlaces {
    // Only for a local song with an absolute path: a URL would name a file
    // relative to the working folder. The song's extension is replaced only
    // when the file-name part has one ("/music.d/song" gives "/music.d/song.lrc").
    std::optional<std::filesystem::path> beside_song;
    // lrc_folder / (safe_file_name(title) + ".lrc").
    std::filesystem::path program_copy;
};

// `source` and `title` are the program's texts (GB18030); `source_type` a SongSource.
LyricPlaces lyric_places(std::string_view source, int32_t source_type, std::string_view title,
                         const std::filesystem::path& lrc_folder);

// The program folder's "\Lrc" folder (not created).
std::filesystem::path lrc_folder();

// Removes one of a song's lyric files; a missing file is no error. True when
// a file went.
bool remove_lyric_file(const std::filesystem::path& file);
