#include "shell/environment_check.h"

#include "framework/settings.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "platform/program_path.h"
#include "shell/date_time_text.h"
#include "shell/settings_files.h"
#include "shell/web_site.h"
#include "widgets/msgbox.h"

#include <array>
#include <filesystem>

namespace {

// The song-list database library is linked into the program, so the dynamic
// linker has checked it before anything runs; the catalogue library is not
// checked: it is loaded at its first call.
constexpr std::array<RequiredFile, 3> required_table{{
    {"\\BIN\\res\\index.skn", "无法加载index.skn皮肤文件，本程序依赖它才能运行，请尝试重新安装！"},
    {"\\Player.so", "无法加载Player.so解码库文件，本程序依赖它才能运行，请尝试重新安装！"},
    {"\\Audio.so", "无法加载Audio.so解码库文件，本程序依赖它才能运行，请尝试重新安装！"},
}};

constexpr std::array<std::string_view, 7> folder_table{"\\BIN",         "\\Lrc",       "\\Album",   "\\song",
                                                       "\\BIN\\config", "\\BIN\\List", "\\BIN\\res"};

constexpr std::string_view trace_log = "\\BIN\\config\\BUG.log";
constexpr std::string_view settings_file = "\\Bin\\config\\Setting.ini";
constexpr std::string_view eq_file = "\\Bin\\config\\EQ.ini";
constexpr std::string_view message_box_title = "错误!";

bool file_exists(std::string_view path) {
    std::error_code error;
    return std::filesystem::exists(platform::native_path(path), error);
}

void write_install_line(const std::tm& now) {
    platform::ini_write(platform::native_path(trace_log), "BUG", "install",
                        "OK" + platform::utf8_to_gb18030("—") + date_time_text(now));
}

}  // namespace

std::span<const RequiredFile> required_files() { return required_table; }
std::span<const std::string_view> working_folders() { return folder_table; }

EnvironmentServices real_environment_services() {
    return {
        .show_message_box = [](std::string_view title, std::string_view message, int32_t icon,
                               int32_t buttons) { return show_message_box(title, message, icon, buttons); },
        .open_web_site = [] { open_web_site(); },
        .now = [] { return platform::local_time_now(); },
    };
}

std::string missing_file_message(const RequiredFile& file) {
    return platform::utf8_to_gb18030(file.message_utf8) + web_site_address();
}

bool check_environment(const EnvironmentServices& services) {
    for (const RequiredFile& file : required_table) {
        if (file_exists(file.path)) continue;
        const int32_t answer = services.show_message_box(platform::utf8_to_gb18030(message_box_title),
                                                         missing_file_message(file), message_box_icon_asterisk, 1);
        if (answer == MessageBoxOk) services.open_web_site();
        return false;
    }
    for (std::string_view folder : folder_table)
        if (!folder_exists(folder)) make_folder_path(folder);
    if (!file_exists(trace_log)) write_install_line(services.now());
    if (!file_exists(settings_file)) write_default_settings();
    if (!file_exists(eq_file)) write_default_eq();
    return true;
}

bool folder_exists(std::string_view path) {
    std::error_code error;
    return std::filesystem::is_directory(platform::native_path(path), error);
}

bool make_folder_path(std::string_view path) {
    std::error_code error;
    const std::filesystem::path folder = platform::native_path(path, platform::MissingFolders::Create);
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}
