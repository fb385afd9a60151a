#include "playback/album_cache.h"

#include <system_error>

#include "platform/file_io.h"
#include "platform/program_path.h"
#include "playback/safe_file_name.h"

std::string scramble_halves(std::string_view picture) {
    const size_t half = picture.size() / 2;
    std::string stored;
    stored.reserve(picture.size() + album_cache_separator.size());
    stored.append(picture.substr(half));
    stored.append(album_cache_separator);
    stored.append(picture.substr(0, half));
    return stored;
}

std::string unscramble_halves(std::string_view stored) {
    const size_t at = stored.find(album_cache_separator);
    if (at == std::string_view::npos) return {};
    const size_t rest = at + album_cache_separator.size();
    if (stored.find(album_cache_separator, rest) != std::string_view::npos) return {};
    std::string picture(stored.substr(rest));
    picture.append(stored.substr(0, at));
    return picture;
}

std::filesystem::path album_cache_path(std::string_view singer) {
    return platform::program_folder() / "Album" / (safe_file_name(singer) + ".u");
}

bool store_album_picture(std::string_view singer, std::string_view picture) {
    if (picture.size() < album_picture_min_bytes) return false;
    const std::filesystem::path file = album_cache_path(singer);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return platform::write_file_atomic(file, scramble_halves(picture));
}

std::optional<std::string> read_album_picture(std::string_view singer) {
    std::optional<std::string> stored =
        platform::read_file(album_cache_path(singer), album_picture_max_bytes + album_cache_separator.size());
    if (!stored) return std::nullopt;
    return unscramble_halves(*stored);
}
