#include "shell/delayed_loading.h"

#include "framework/setting_defaults.h"
#include "framework/settings.h"
#include "framework/system_path.h"
#include "library/app_info.h"
#include "platform/call_if_set.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/free_memory.h"
#include "platform/program_path.h"
#include "platform/window/window_system.h"
#include "playback/album_panel_background.h"
#include "playback/audio_engine.h"
#include "playback/eq_config.h"
#include "shell/main_widgets.h"
#include "shell/main_window.h"

#include <algorithm>
#include <string_view>

StartupSplash startup_splash;

namespace {

struct Loading {
    LoadingSteps steps = real_loading_steps();
    LoadingStage stage = LoadingStage::NotStarted;
    uint32_t wait_timer = 0;
};

Loading& loading() {
    static Loading state;
    return state;
}

void set_status(std::string_view utf8, int32_t n) {
    startup_splash.set_status(platform::utf8_to_gb18030(std::string(utf8) + std::to_string(n)));
}

void continue_loading();

// A pause of a second: the main loop goes on, the timer resumes the loading.
void wait_then_continue(LoadingStage stage) {
    loading().stage = stage;
    loading().wait_timer = platform::set_thread_timer(loading_wait_ms, [](uint32_t id) {
        platform::kill_thread_timer(id);
        if (id != loading().wait_timer) return;
        loading().wait_timer = 0;
        continue_loading();
    });
}

void load_plugins() {
    int32_t k = 0;
    for (const auto& file : decoder_plugin_files(platform::native_path("\\Plugins"))) {
        ++k;
        startup_splash.advance(k);
        set_status("正在加载插件...", k);
        call_if_set(loading().steps.load_plugin, native_to_system_path(file));
    }
}

void read_effect_values() {
    for (int32_t i = 1; i <= 10; ++i) {
        startup_splash.advance(i);
        set_status("正在加载音效...", i);
    }
    eq_config = read_eq_config();
}

void show_band_values() {
    // The bands came with the effects; the splash still counts them.
    for (int32_t i = 1; i <= 15; ++i) {
        startup_splash.advance(i);
        set_status("正在加载EQ配置...", i);
    }
}

void end_loading() {
    startup_splash.advance(100);
    startup_splash.set_status(platform::utf8_to_gb18030("配置文件完成..."));
    startup_splash.destroy();
    call_if_set(loading().steps.show_main_panels);
    loading().stage = LoadingStage::Done;
    apply_startup_background(main_window);
    platform::release_free_memory();  // what start-up and the splash used for a moment
}

void continue_loading() {
    switch (loading().stage) {
    case LoadingStage::FirstWait:
        read_effect_values();
        startup_splash.advance(400);
        wait_then_continue(LoadingStage::SecondWait);
        break;
    case LoadingStage::SecondWait:
        show_band_values();
        wait_then_continue(LoadingStage::ThirdWait);
        break;
    case LoadingStage::ThirdWait:
        end_loading();
        break;
    case LoadingStage::NotStarted:
    case LoadingStage::Done:
        break;
    }
}

}  // namespace

LoadingSteps real_loading_steps() {
    return {
        .init_engine = [] { audio_engine.init(read_setting_int("Setting", "sound"), 44100, 0, main_hwnd); },
        .load_plugin = [](const std::string& path) { audio_engine.load_plugin(path); },
        .show_main_panels = [] { show_main_panels_and_controls(); },
    };
}

LoadingSteps set_loading_steps(LoadingSteps steps) {
    std::swap(loading().steps, steps);
    return steps;
}

LoadingStage loading_stage() { return loading().stage; }

void reset_loading() {
    if (loading().wait_timer != 0) platform::kill_thread_timer(loading().wait_timer);
    loading().wait_timer = 0;
    loading().stage = LoadingStage::NotStarted;
}

void on_main_window_shown(int32_t) {
    if (startup_splash.host() != 0 && loading().stage == LoadingStage::NotStarted) finish_startup();
}

void finish_startup() {
    if (loading().stage != LoadingStage::NotStarted) return;
    startup_splash.start();
    startup_splash.advance(20);
    load_engine_and_config();
}

void load_engine_and_config() {
    if (loading().stage != LoadingStage::NotStarted) return;
    loading().stage = LoadingStage::FirstWait;  // from here on it never starts again
    call_if_set(loading().steps.init_engine);
    load_plugins();
    startup_splash.advance(200);
    wait_then_continue(LoadingStage::FirstWait);
}

std::vector<std::filesystem::path> decoder_plugin_files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= 7 && name.starts_with("cod_") && name.ends_with(".so") && it->is_regular_file(error))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool wants_picture_background(const std::optional<std::string>& bkg_param,
                              const std::optional<std::string>& bkg_paramp) {
    if (bkg_param != "0") return true;
    return bkg_paramp != "0";
}

bool apply_picture_background(SkinWindow& window) {
    const auto bytes = platform::read_file(platform::native_path(default_background_file));
    if (!bytes || !window.set_background_image(*bytes)) return false;
    app_info.background_colour = window.theme_colour();
    app_info.plain_colour = 0;
    if (background_hooks().set_seek_bar_colour)
        background_hooks().set_seek_bar_colour(make_argb(app_info.background_colour, 200));
    return true;
}

void apply_plain_background(SkinWindow& window) {
    window.background_colour(app_info.background_colour);
    app_info.plain_colour = 1;
}

void apply_startup_background(SkinWindow& window) {
    const bool picture = wants_picture_background(read_setting("Player", "BkgParam"),
                                                  read_setting("Player", "BkgParamp"));
    if (!picture || !apply_picture_background(window)) apply_plain_background(window);
    window.refresh_all();
}
