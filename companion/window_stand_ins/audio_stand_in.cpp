// Audio.so, the stand-in: the settings, theme, run-log, about and lyric-search
// windows, and the channel levels. The settings and theme windows are the
// only way to change the keys the program re-reads on message 525; each
// writes its keys, then sends the codes.
#include "companion/companion_abi.h"
#include "framework/setting_defaults.h"
#include "framework/settings.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "playback/audio_engine.h"
#include "stand_in_window.h"
#include "lyric_search.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#define EXPORTED extern "C" __attribute__((visibility("default")))

namespace {

std::string gb(std::string_view utf8) { return platform::utf8_to_gb18030(utf8); }

// A key the window edits: its values in cycling order and the code sent when
// it was written.
struct EditedKey {
    std::string_view section;
    std::string_view key;
    std::vector<std::string> values;
    int32_t code;
};

const std::vector<EditedKey>& setting_keys() {
    static const std::vector<EditedKey> keys = {
        {"Setting", "StartWithWindows", {"1", "2", "3", "4"}, 200202},
        {"Setting", "Startswo", {"0", "1", "2", "3"}, 200203},
        {"Setting", "sound", {"-1", "0"}, 200207},
        {"Player", "listAlpha", {"10", "50", "100", "150", "200", "255"}, 200210},
        {"Player", "sknAlpha", {"50", "100", "150", "200", "255", "0"}, 200211},
        {"Player", "winAlpha", {"255", "230", "200", "150"}, 200212},
    };
    return keys;
}

const std::vector<EditedKey>& theme_keys() {
    static const std::vector<EditedKey> keys = {
        {"Player", "BkgParam", {"1", "0"}, 200208},
        {"Player", "BkgParamp", {"1", "0"}, 200208},
        {"Player", "BkgColor", {"8495872", "6697728", "3355443", "10053171"}, 200208},
    };
    return keys;
}

std::string row_text(const EditedKey& key, const std::string& value) { return std::string(key.key) + ": " + value; }

// The codes that tell the program what OK changed: each code once, in table
// order, and only for keys whose value changed. A code the program did not
// need costs the user: the sound code restarts the output, stopping the song.
std::vector<int32_t> changed_codes(const std::vector<EditedKey>& keys, const std::vector<std::string>& before,
                                   const std::vector<std::string>& after) {
    std::vector<int32_t> codes;
    for (size_t index = 0; index < keys.size(); ++index) {
        const int32_t code = keys[index].code;
        if (before[index] != after[index] && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

// A window over keys: a click on a row moves its key to the next value; OK
// writes every key, then sends the codes of what changed.
void open_key_window(const char* routine, std::string_view title, const std::vector<EditedKey>& keys,
                     int32_t main_window) {
    auto values = std::make_shared<std::vector<std::string>>();
    std::vector<StandInWindow::Row> rows;
    for (size_t index = 0; index < keys.size(); ++index) {
        const EditedKey& key = keys[index];
        // A key with no default (the background selectors) shows its first value.
        const std::optional<std::string> stored = read_setting(key.section, key.key);
        const std::optional<std::string_view> fallback = setting_default(key.section, key.key);
        values->push_back(stored ? *stored : std::string(fallback.value_or(key.values.front())));
        rows.push_back({row_text(key, values->back()), [&key, values, index] {
                            std::string& value = (*values)[index];
                            size_t at = 0;
                            while (at < key.values.size() && key.values[at] != value) ++at;
                            value = key.values[(at + 1) % key.values.size()];
                            return row_text(key, value);
                        }});
    }
    StandInWindow::open(routine, gb(title), std::move(rows), [&keys, values, before = *values, main_window] {
        for (size_t index = 0; index < keys.size(); ++index)
            write_setting(keys[index].section, keys[index].key, (*values)[index]);
        for (const int32_t code : changed_codes(keys, before, *values)) send_settings_change(main_window, code);
    });
}

std::vector<StandInWindow::Row> lines_of(const std::string& text) {
    std::vector<StandInWindow::Row> rows;
    size_t start = 0;
    while (start < text.size() && rows.size() < 12) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) rows.push_back({line, {}});
        start = end + 1;
    }
    return rows;
}

}  // namespace

EXPORTED int32_t GetVocaltract(int32_t stream, int32_t* left, int32_t* right) {
    int level_left = 0, level_right = 0;
    const int result = audio_engine.channel_levels(stream, level_left, level_right);
    if (left) *left = level_left;
    if (right) *right = level_right;
    return result;
}

EXPORTED int32_t Setting(const char*, int32_t window, const char*, int32_t) {
    open_key_window("Setting", "系统配置", setting_keys(), window);
    return 0;
}

EXPORTED int32_t S_theme(const char*, int32_t window, const char*, int32_t) {
    open_key_window("S_theme", "主题", theme_keys(), window);
    return 0;
}

EXPORTED int32_t jl_men(const char*, int32_t, const char*, int32_t) {
    const std::string log = platform::read_file(platform::native_path("\\BIN\\config\\BUG.log")).value_or("");
    StandInWindow::open("jl_men", gb("运行记录"), lines_of(log));
    return 0;
}

EXPORTED int32_t guanyu_(const char*, int32_t, const char*, int32_t, const char* version, const char* title) {
    StandInWindow::open("guanyu_", gb("关于"),
                        {{std::string(title ? title : ""), {}}, {gb("版本 ") + (version ? version : ""), {}}});
    return 0;
}

EXPORTED int32_t so_lrc(const char* folder, int32_t window, const char*, const char* song, const char* title,
                        const char* singer, int32_t) {
    StandInWindow::open(
        "so_lrc", gb("歌词搜索"),
        {{std::string(title ? title : "") + " - " + (singer ? singer : ""), {}}, {gb("正在搜索歌词..."), {}}});
    search_lyric(LyricRequest{.folder = folder ? folder : "",
                              .song = song ? song : "",
                              .title = title ? title : "",
                              .singer = singer ? singer : "",
                              .main_window = window});
    return 0;
}
