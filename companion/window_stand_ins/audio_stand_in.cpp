// Audio.so, the stand-in: the settings, theme, run-log, about and lyric-search
// windows, and the channel levels. The settings and theme windows are the
// only way to change the keys the program re-reads on message 525; each
// writes its keys, then sends the codes.
#include "companion/companion_abi.h"
#include "framework/setting_defaults.h"
#include "framework/image.h"
#include "framework/settings.h"
#include "framework/tray_icon.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/audio/audio_system.h"
#include "playback/audio_engine.h"
#include "shell/delayed_loading.h"
#include "shell/web_site.h"
#include "stand_in_window.h"
#include "lyric_search.h"
#include "trace_rows.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#define EXPORTED extern "C" __attribute__((visibility("default")))

namespace {

// A key a window edits: the values its options stand for, and the code
// sent when it was written.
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
        {"Setting", "sound", {}, 200207},
        {"Player", "listAlpha", {}, 200210},
        {"Player", "sknAlpha", {}, 200211},
        {"Player", "winAlpha", {}, 200212},
    };
    return keys;
}

// The two background selectors say the same thing: the picture shows when
// either is not "0". The window writes both, so its choice is what shows.
const std::vector<EditedKey>& theme_keys() {
    static const std::vector<EditedKey> keys = {
        {"Player", "BkgParam", {"1", "0"}, 200208},
        {"Player", "BkgParamp", {"1", "0"}, 200208},
        {"Player", "BkgColor", {}, 200208},
    };
    return keys;
}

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

// The keys' values as stored; a key with no default (the background
// selectors) has its first value.
std::vector<std::string> stored_values(const std::vector<EditedKey>& keys) {
    std::vector<std::string> values;
    for (const EditedKey& key : keys) {
        const std::optional<std::string> stored = read_setting(key.section, key.key);
        const std::optional<std::string_view> fallback = setting_default(key.section, key.key);
        if (stored) values.push_back(*stored);
        else if (fallback) values.push_back(std::string(*fallback));
        else values.push_back(key.values.empty() ? std::string() : key.values.front());
    }
    return values;
}

// What OK does: writes every key, then sends the codes of what changed.
std::function<void()> write_then_tell(const std::vector<EditedKey>& keys,
                                      std::shared_ptr<std::vector<std::string>> values, int32_t main_window) {
    return [&keys, values, before = *values, main_window] {
        for (size_t index = 0; index < keys.size(); ++index)
            write_setting(keys[index].section, keys[index].key, (*values)[index]);
        for (const int32_t code : changed_codes(keys, before, *values)) send_settings_change(main_window, code);
    };
}

std::vector<std::string> gb_texts(std::initializer_list<std::string_view> utf8) {
    std::vector<std::string> texts;
    for (const std::string_view text : utf8) texts.push_back(platform::utf8_to_gb18030(text));
    return texts;
}

int index_of(const std::vector<std::string>& values, const std::string& value) {
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

int32_t as_number(const std::string& text, int32_t fallback) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return fallback;
    }
}

// The settings window: the level meter's and the spectrum strip's styles,
// the output device, the three transparencies; OK writes them all and tells
// the main window what changed.
void open_settings_window(int32_t main_window) {
    const std::vector<EditedKey>& keys = setting_keys();
    auto values = std::make_shared<std::vector<std::string>>(stored_values(keys));
    // The sound key: -1 the default device, 0 no sound, n the n-th device.
    std::vector<std::string> devices = gb_texts({"默认设备", "不出声"});
    for (const std::string& name : platform::AudioSystem::output_devices()) {
        if (devices.size() >= 6) break;
        devices.push_back(platform::utf8_to_gb18030(name));
    }
    const int device_rows = static_cast<int>(devices.size());
    const int32_t sliders_top = 170 + device_rows * 28 + 40, height = sliders_top + 150 + 90;
    auto fill = [&](StandInWindow& window) {
        auto choose = [values](size_t key) {
            return [values, key](int index) { (*values)[key] = setting_keys()[key].values[static_cast<size_t>(index)]; };
        };
        window.add_label({20, 60, 90, 24}, platform::utf8_to_gb18030("电平表"), 13, true);
        window.add_options({110, 60, 80, 24}, 85, gb_texts({"圆点", "光柱", "歌名", "左右声道"}),
                           index_of(keys[0].values, (*values)[0]), choose(0));
        window.add_label({20, 95, 90, 24}, platform::utf8_to_gb18030("频谱栏"), 13, true);
        window.add_options({110, 95, 80, 24}, 85, gb_texts({"不显示", "频谱", "波形", "音轨电平"}),
                           index_of(keys[1].values, (*values)[1]), choose(1));
        window.add_label({20, 130, 90, 24}, platform::utf8_to_gb18030("输出设备"), 13, true);
        const int32_t device = as_number((*values)[2], -1);
        window.add_options({110, 130, 330, 24}, 0, devices, device + 1, [values](int index) {
            (*values)[2] = std::to_string(index - 1);
        });
        window.add_label({20, sliders_top - 30, 90, 24}, platform::utf8_to_gb18030("透明度"), 13, true);
        struct Slider {
            size_t key;
            std::string_view caption;
            int32_t lowest;  // a window fully see-through could not be found to set it back
        };
        for (const Slider& slider : {Slider{3, "列表底色", 0}, Slider{4, "内容底色", 0}, Slider{5, "窗口", 50}}) {
            const int32_t x = 140 + static_cast<int32_t>(slider.key - 3) * 110;
            window.add_slider({x, sliders_top, 30, 150}, platform::utf8_to_gb18030(slider.caption), slider.lowest, 255,
                              as_number((*values)[slider.key], 255),
                              [values, key = slider.key](int32_t value) { (*values)[key] = std::to_string(value); });
        }
    };
    StandInWindow::open_form("Setting", platform::utf8_to_gb18030("系统配置"), 470, height, fill,
                             write_then_tell(keys, values, main_window));
}

constexpr ColourValue colour_value(int red, int green, int blue) { return red | green << 8 | blue << 16; }

// The plain background's colours on offer; the stored one shows even when it
// is none of them.
constexpr std::array<ColourValue, 8> background_colours = {
    colour_value(0, 163, 129),  colour_value(0, 51, 102),   colour_value(51, 51, 51),   colour_value(51, 102, 153),
    colour_value(192, 57, 43),  colour_value(142, 68, 173), colour_value(211, 84, 0),   colour_value(39, 174, 96),
};

// "8495872 (#00A381)": the stored value, then the colour as web colours are written.
std::string colour_text(ColourValue colour) {
    char hex[8];
    const auto channel = [colour](int shift) { return static_cast<unsigned>(colour >> shift) & 0xFFu; };
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", channel(0), channel(8), channel(16));
    return std::to_string(colour) + " (" + hex + ")";
}

// The theme window: the background (the picture or the plain colour) and the
// plain colour, shown as a swatch with its value and chosen from a row of
// colours; OK writes the keys and tells the main window once.
void open_theme_window(int32_t main_window) {
    const std::vector<EditedKey>& keys = theme_keys();
    auto values = std::make_shared<std::vector<std::string>>(stored_values(keys));
    const bool picture =
        wants_picture_background(read_setting("Player", "BkgParam"), read_setting("Player", "BkgParamp"));
    (*values)[0] = (*values)[1] = picture ? "1" : "0";
    auto fill = [&](StandInWindow& window) {
        window.add_label({20, 60, 90, 24}, platform::utf8_to_gb18030("背景"), 13, true);
        window.add_options({110, 60, 80, 24}, 85, gb_texts({"图片", "纯色"}), picture ? 0 : 1, [values](int index) {
            (*values)[0] = (*values)[1] = theme_keys()[0].values[static_cast<size_t>(index)];
        });
        window.add_label({20, 100, 90, 24}, platform::utf8_to_gb18030("颜色"), 13, true);
        const ColourValue stored = as_number((*values)[2], 0);
        ShapeWidget& swatch = window.add_swatch({110, 100, 60, 24}, make_argb(stored), "BkgColor");
        MarqueeLabel& shown = window.add_label({180, 100, 200, 24}, colour_text(stored));
        for (size_t index = 0; index < background_colours.size(); ++index) {
            const ColourValue colour = background_colours[index];
            SkinButton& choice = window.add_button(
                {110 + static_cast<int32_t>(index) * 34, 135, 26, 26}, "", make_argb(colour),
                [values, &swatch, &shown, colour] {
                    (*values)[2] = std::to_string(colour);
                    swatch.create(swatch.parent(), swatch.rect(), make_argb(colour), ShapeStyle::FilledRect);
                    shown.set_text_ansi(colour_text(colour));
                });
            choice.set_tag(make_wide_text(std::to_string(colour)));
        }
    };
    StandInWindow::open_form("S_theme", platform::utf8_to_gb18030("主题"), 420, 230, fill,
                             write_then_tell(keys, values, main_window));
}

// The run log as a table: time, event and outcome, a line that cannot be
// read shown as it is.
void open_trace_window() {
    const std::string log = platform::read_file(platform::native_path("\\BIN\\config\\BUG.log")).value_or("");
    std::vector<TraceRow> rows = trace_rows(log);
    constexpr size_t most_rows = 14;
    if (rows.size() > most_rows) rows.resize(most_rows);
    const int32_t height = 110 + std::max<int32_t>(1, static_cast<int32_t>(rows.size())) * 26 + 20;
    StandInWindow::open_form("jl_men", platform::utf8_to_gb18030("运行记录"), 520, height, [&](StandInWindow& window) {
        window.add_label({20, 55, 170, 22}, platform::utf8_to_gb18030("时间"), 13, true);
        window.add_label({195, 55, 100, 22}, platform::utf8_to_gb18030("事件"), 13, true);
        window.add_label({300, 55, 200, 22}, platform::utf8_to_gb18030("详情"), 13, true);
        if (rows.empty()) window.add_label({20, 82, 480, 24}, platform::utf8_to_gb18030("还没有运行记录"));
        for (size_t row = 0; row < rows.size(); ++row) {
            const int32_t y = 82 + static_cast<int32_t>(row) * 26;
            if (rows[row].event.empty()) {
                window.add_label({20, y, 480, 24}, rows[row].detail);
                continue;
            }
            window.add_label({20, y, 170, 24}, rows[row].time);
            window.add_label({195, y, 100, 24}, rows[row].event);
            window.add_label({300, y, 200, 24}, rows[row].detail);
        }
    });
}

// The program's icon at `side` pixels, as picture-file bytes: from the icon
// file when it has that size, else the tray's.
std::string program_icon_picture(int side) {
    platform::IconPixmap icon = program_icon_file_picture(side);
    if (icon.empty()) icon = program_icon();
    Image picture(icon.width, icon.height);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x)
            picture.set_straight_pixel(x, y, icon.argb[static_cast<size_t>(y) * icon.width + x]);
    return image_to_bytes(&picture);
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
    open_settings_window(window);
    return 0;
}

EXPORTED int32_t S_theme(const char*, int32_t window, const char*, int32_t) {
    open_theme_window(window);
    return 0;
}

EXPORTED int32_t jl_men(const char*, int32_t, const char*, int32_t) {
    open_trace_window();
    return 0;
}

EXPORTED int32_t guanyu_(const char*, int32_t, const char*, int32_t, const char* version, const char* title) {
    const std::string name = title ? title : "", number = version ? version : "";
    StandInWindow::open_form("guanyu_", platform::utf8_to_gb18030("关于"), 380, 190, [&](StandInWindow& window) {
        window.add_picture({30, 70, 64, 64}, program_icon_picture(64));
        window.add_label({115, 65, 240, 30}, name, 18, true);
        window.add_label({115, 98, 240, 22}, platform::utf8_to_gb18030("版本 ") + number);
        window.add_link({110, 130, 120, 26}, platform::utf8_to_gb18030("打开说明文件"), [] { open_web_site(); });
    });
    return 0;
}

EXPORTED int32_t so_lrc(const char* folder, int32_t window, const char*, const char* song, const char* title,
                        const char* singer, int32_t) {
    StandInWindow::open("so_lrc", platform::utf8_to_gb18030("歌词搜索"),
                        {std::string(title ? title : "") + " - " + (singer ? singer : ""),
                         platform::utf8_to_gb18030("正在搜索歌词...")});
    search_lyric(LyricRequest{.folder = folder ? folder : "",
                              .song = song ? song : "",
                              .title = title ? title : "",
                              .singer = singer ? singer : "",
                              .main_window = window});
    return 0;
}
