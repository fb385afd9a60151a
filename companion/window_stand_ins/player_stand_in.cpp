// Player.so, the stand-in: the download, tag and user windows, read-only
// views of what they are given, and the singer-picture routine, which asks
// the catalogue service for the singer's picture on a worker, stores it in
// the program's album cache and tells the main window (525, 200201).
#include "companion/companion_abi.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "platform/window/window_system.h"
#include "platform/worker_thread.h"
#include "playback/album_cache.h"
#include "playback/album_picture_fetch.h"
#include "framework/system_path.h"
#include "stand_in_window.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#define EXPORTED extern "C" __attribute__((visibility("default")))

namespace {

std::string gb(std::string_view utf8) { return platform::utf8_to_gb18030(utf8); }
std::string text(const char* value) { return value ? value : ""; }

// The settings-change code that shows a picture that arrived in the album cache.
constexpr uintptr_t album_picture_arrived = 200201;

std::string percent_encoded(std::string_view utf8) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : utf8) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    return out;
}

// The catalogue service the catalogue library talks to, from lib/VidazAvavizi.ini.
std::string catalogue_base_url(const std::string& program_folder) {
    std::string base =
        platform::ini_read(system_path_to_native(program_folder) / "lib" / "VidazAvavizi.ini", "Service", "BaseUrl")
            .value_or("");
    while (base.ends_with('/')) base.pop_back();
    return base;
}

}  // namespace

EXPORTED int32_t Download(const char*, const char* song_folder, int32_t) {
    std::vector<StandInWindow::Row> rows = {{text(song_folder), {}}};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(system_path_to_native(text(song_folder)), error)) {
        if (rows.size() >= 10) break;
        rows.push_back({platform::utf8_to_gb18030(entry.path().filename().string()), {}});
    }
    StandInWindow::open("Download", gb("下载管理"), std::move(rows));
    return 0;
}

EXPORTED int32_t MP3tag_Main(const char* song, const char* duration, const char* bitrate) {
    StandInWindow::open("MP3tag_Main", gb("歌曲信息"),
                        {{text(song), {}}, {gb("时长 ") + text(duration), {}}, {gb("比特率 ") + text(bitrate), {}}});
    return 0;
}

EXPORTED int32_t MyUserio(const char* folder, int32_t, const char*, int32_t, int32_t x, int32_t y) {
    StandInWindow::open("MyUserio", gb("用户"),
                        {{text(folder), {}}, {std::to_string(x) + ", " + std::to_string(y), {}}});
    return 0;
}

EXPORTED int32_t kgso_tx(int32_t window, const char* singer, const char*, const char* folder) {
    const std::string name = text(singer);
    const std::string base = catalogue_base_url(text(folder));
    if (name.empty() || base.empty()) return 0;
    const std::string url = base + "/singer_picture?singer=" + percent_encoded(platform::gb18030_to_utf8(name));
    platform::start_detached_thread([window, name, url] {
        const std::optional<std::string> picture = http_get(url);
        if (picture && store_album_picture(name, *picture))
            platform::post_message(window, settings_change_message, album_picture_arrived, 0);
    });
    return 0;
}
