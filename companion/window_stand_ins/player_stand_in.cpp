// Player.so, the stand-in: the download, tag and user windows, read-only
// views of what they are given, and the singer-picture routine, which asks
// the catalogue service for the singer's picture on a worker, stores it in
// the program's album cache and tells the main window (525, 200201).
#include "companion/catalogue_service_settings.h"
#include "companion/companion_abi.h"
#include "platform/code_page.h"
#include "platform/percent_encoding.h"
#include "platform/window/window_system.h"
#include "platform/worker_thread.h"
#include "playback/album_cache.h"
#include "playback/album_picture_fetch.h"
#include "framework/system_path.h"
#include "stand_in_window.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#define EXPORTED extern "C" __attribute__((visibility("default")))

namespace {

std::string text(const char* value) { return value ? value : ""; }

// The settings-change code that shows a picture that arrived in the album cache.
constexpr uintptr_t album_picture_arrived = 200201;

struct FolderSong {
    std::string name;  // UTF-8
    uintmax_t bytes;
};

// The first `most` files of the folder, by name; none when it cannot be read.
std::vector<FolderSong> songs_in(const std::filesystem::path& folder, size_t most) {
    std::vector<FolderSong> songs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code size_error;
        if (!entry.is_regular_file(size_error)) continue;
        const uintmax_t bytes = entry.file_size(size_error);
        songs.push_back({entry.path().filename().string(), size_error ? 0 : bytes});
    }
    std::sort(songs.begin(), songs.end(), [](const FolderSong& a, const FolderSong& b) { return a.name < b.name; });
    if (songs.size() > most) songs.resize(most);
    return songs;
}

// "3.3 MB", "12.1 KB", "512 B".
std::string size_text(uintmax_t bytes) {
    char text[32];
    if (bytes >= 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024 * 1024));
    else if (bytes >= 1024)
        std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024);
    else
        std::snprintf(text, sizeof text, "%ju B", bytes);
    return text;
}

}  // namespace

EXPORTED int32_t Download(const char*, const char* song_folder, int32_t) {
    const std::vector<FolderSong> songs = songs_in(system_path_to_native(text(song_folder)), 10);
    const int32_t rows = std::max<int32_t>(1, static_cast<int32_t>(songs.size()));
    StandInWindow::open_form(
        "Download", platform::utf8_to_gb18030("下载管理"), 460, 110 + rows * 26 + 20, [&](StandInWindow& window) {
            window.add_label({20, 55, 420, 22}, platform::utf8_to_gb18030("下载的歌曲在 ") + text(song_folder));
            window.add_label({20, 80, 300, 22}, platform::utf8_to_gb18030("歌曲"), 13, true);
            window.add_label({330, 80, 110, 22}, platform::utf8_to_gb18030("大小"), 13, true);
            if (songs.empty()) window.add_label({20, 108, 420, 24}, platform::utf8_to_gb18030("文件夹里还没有歌曲"));
            for (size_t row = 0; row < songs.size(); ++row) {
                const int32_t y = 108 + static_cast<int32_t>(row) * 26;
                window.add_label({20, y, 300, 24}, platform::utf8_to_gb18030(songs[row].name));
                window.add_label({330, y, 110, 24}, size_text(songs[row].bytes));
            }
        });
    return 0;
}

EXPORTED int32_t MP3tag_Main(const char* song, const char* duration, const char* bitrate) {
    StandInWindow::open("MP3tag_Main", platform::utf8_to_gb18030("歌曲信息"),
                        {text(song), platform::utf8_to_gb18030("时长 ") + text(duration),
                         platform::utf8_to_gb18030("比特率 ") + text(bitrate)});
    return 0;
}

// Opens at (x, y) on the screen: beside the main window's picture button.
EXPORTED int32_t MyUserio(const char*, int32_t, const char*, int32_t, int32_t x, int32_t y) {
    constexpr int32_t width = 380, height = 170;
    StandInWindow& shown = StandInWindow::open_form(
        "MyUserio", platform::utf8_to_gb18030("用户"), width, height, [](StandInWindow& window) {
            window.add_label({30, 65, 320, 28}, platform::utf8_to_gb18030("未登录"), 16, true);
            window.add_label({30, 100, 320, 22}, platform::utf8_to_gb18030("这个播放器不用账号："));
            window.add_label({30, 124, 320, 22}, platform::utf8_to_gb18030("歌曲、歌单和设置都只存在这台电脑上。"));
        });
    if (shown.hwnd() != 0) platform::move_window(shown.hwnd(), {x, y, width, height});
    return 0;
}

EXPORTED int32_t kgso_tx(int32_t window, const char* singer, const char*, const char* folder) {
    const std::string name = text(singer);
    const std::string base = read_catalogue_service_settings(system_path_to_native(text(folder)) / "lib").base_url;
    if (name.empty() || base.empty()) return 0;
    const std::string url =
        base + "/singer_picture?singer=" + platform::percent_encoded(platform::gb18030_to_utf8(name));
    platform::start_detached_thread([window, name, url] {
        const std::optional<std::string> picture = http_get(url);
        if (picture && store_album_picture(name, *picture))
            platform::post_message(window, settings_change_message, album_picture_arrived, 0);
    });
    return 0;
}
