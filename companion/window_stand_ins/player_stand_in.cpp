// Player.so, the stand-in: the download, tag and user windows, read-only
// views of what they are given. The singer-picture routine comes with the
// album picture cache it writes.
#include "companion/companion_abi.h"
#include "platform/code_page.h"
#include "framework/system_path.h"
#include "stand_in_window.h"

#include <filesystem>
#include <string>
#include <vector>

#define EXPORTED extern "C" __attribute__((visibility("default")))

namespace {

std::string gb(std::string_view utf8) { return platform::utf8_to_gb18030(utf8); }
std::string text(const char* value) { return value ? value : ""; }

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
