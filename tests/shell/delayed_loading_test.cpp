#include "shell/delayed_loading.h"

#include "library/app_info.h"
#include "loading_fixture.h"
#include "platform/code_page.h"
#include "platform/graphics/picture_codec.h"
#include "playback/album_panel_background.h"
#include "playback/eq_config.h"
#include "gb_text.h"

namespace {

using DelayedLoading = LoadingFixture;

TEST_F(DelayedLoading, RunsItsStagesOnTheClockWithTheirStatusAndProgress) {
    struct Row {
        int plugins;
        const char* first_status;
        int32_t end_progress;
    } rows[] = {
        {0, "正在配置文件...", 895},
        {1, "正在加载插件...1", 896},
        {3, "正在加载插件...3", 901},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.plugins);
        add_plugins(row.plugins);
        create_splash();
        calls.clear();
        on_main_window_shown(main_hwnd);
        const int32_t k = row.plugins;
        EXPECT_EQ(loading_stage(), LoadingStage::FirstWait);
        EXPECT_EQ(startup_splash.status_text(), gb(row.first_status));
        EXPECT_EQ(startup_splash.progress(), 220 + k * (k + 1) / 2);
        std::vector<std::string> expected{"init"};
        for (int i = 1; i <= k; ++i) expected.push_back("plugin cod_" + std::to_string(i) + ".so");
        EXPECT_EQ(calls, expected);

        screen->run_for(loading_wait_ms - 1);
        EXPECT_EQ(loading_stage(), LoadingStage::FirstWait);
        screen->run_for(1);
        EXPECT_EQ(loading_stage(), LoadingStage::SecondWait);
        EXPECT_EQ(startup_splash.status_text(), gb("正在加载音效...10"));
        EXPECT_EQ(startup_splash.progress(), 675 + k * (k + 1) / 2);

        screen->run_for(loading_wait_ms);
        EXPECT_EQ(loading_stage(), LoadingStage::ThirdWait);
        EXPECT_EQ(startup_splash.status_text(), gb("正在加载EQ配置...15"));
        EXPECT_EQ(startup_splash.progress(), 795 + k * (k + 1) / 2);
        EXPECT_NE(startup_splash.host(), 0);

        screen->run_for(loading_wait_ms);
        EXPECT_EQ(loading_stage(), LoadingStage::Done);
        EXPECT_EQ(startup_splash.host(), 0);
        EXPECT_EQ(startup_splash.progress(), row.end_progress);
        EXPECT_EQ(startup_splash.status_text(), gb("配置文件完成..."));
        EXPECT_EQ(calls.back(), "panels");

        std::filesystem::remove_all(folder.path() / "Plugins");
        reset_loading();
    }
}

TEST_F(DelayedLoading, ProgressStopsAtTheSplashWidth) {
    add_plugins(20);  // 895 + 210
    create_splash();
    finish_startup();
    screen->run_for(3 * loading_wait_ms);
    EXPECT_EQ(startup_splash.progress(), 1010);
}

TEST_F(DelayedLoading, RunsOnceWhateverTransitionsFollow) {
    create_splash();
    on_main_window_shown(main_hwnd);
    on_main_window_shown(main_hwnd);  // a transition ending during the loading
    finish_startup();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "init"), 1);
    screen->run_for(3 * loading_wait_ms);
    on_main_window_shown(main_hwnd);  // hidden to the tray and shown again
    screen->run_for(3 * loading_wait_ms);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "panels"}));
}

TEST_F(DelayedLoading, NeverStartsWithoutTheSplash) {
    on_main_window_shown(main_hwnd);
    EXPECT_EQ(loading_stage(), LoadingStage::NotStarted);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayedLoading, StoredEffectAndBandValuesWithDefaultsForAbsentKeys) {
    std::ofstream(folder.path() / "BIN/config/EQ.ini") << "[EQconfig]\r\nRQ1=7\r\nRQ3=40\r\nEQ2=3\r\n";
    eq_config = {};
    create_splash();
    finish_startup();
    screen->run_for(loading_wait_ms);
    EXPECT_EQ(eq_config.effects[1], 7);
    EXPECT_EQ(eq_config.effects[2], 15);  // absent: its default
    EXPECT_EQ(eq_config.effects[3], 40);
    EXPECT_EQ(eq_config.bands[1], 15);
    EXPECT_EQ(eq_config.bands[2], 3);
}

TEST_F(DelayedLoading, PlugInsAreTheCodFilesByName) {
    std::filesystem::create_directories(folder.path() / "p/cod_dir.so");
    for (const char* name : {"cod_b.so", "cod_a.so", "cod_.so", "xcod_c.so", "cod_d.so.1", "cod_e.dll"})
        std::ofstream(folder.path() / "p" / name);
    std::vector<std::string> names;
    for (const auto& file : decoder_plugin_files(folder.path() / "p")) names.push_back(file.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"cod_.so", "cod_a.so", "cod_b.so"}));
    EXPECT_TRUE(decoder_plugin_files(folder.path() / "none").empty());
}

TEST_F(DelayedLoading, APlugInInAFolderNamedInChineseReachesTheEngineAsTheSystemsText) {
    const std::filesystem::path chinese = folder.path() / "播放器";
    std::filesystem::create_directories(chinese / "Plugins");
    std::ofstream(chinese / "Plugins/cod_midi.so");
    platform::set_program_folder(chinese);
    std::vector<std::string> paths;
    const LoadingSteps fixture_steps = set_loading_steps({
        .init_engine = [] {},
        .load_plugin = [&](const std::string& path) { paths.push_back(path); },
        .show_main_panels = [] {},
    });
    create_splash();
    on_main_window_shown(main_hwnd);
    set_loading_steps(fixture_steps);
    platform::set_program_folder(folder.path());
    EXPECT_EQ(paths, std::vector<std::string>{gb((chinese / "Plugins/cod_midi.so").string())});
}

// A 64 x 64 picture of one colour, as "\BIN\res\Default.do".
void write_default_picture(const std::filesystem::path& folder) {
    platform::Surface picture(64, 64);
    picture.clear(0xFF3366CC);
    const auto png = platform::encode_png(picture);
    std::ofstream(folder / "BIN/res/Default.do", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST_F(DelayedLoading, BackgroundFromTheTwoSettingsAndThePicture) {
    std::vector<ARGB> seek_bar_colours;
    BackgroundHooks hooks;
    hooks.set_seek_bar_colour = [&](ARGB colour) { seek_bar_colours.push_back(colour); };
    install_background_hooks(hooks);
    const std::optional<std::string> absent;
    struct Row {
        std::optional<std::string> param, paramp;
        bool picture_file;
        bool wanted;
        bool picture;
    } rows[] = {
        {absent, absent, true, true, true},   {"0", absent, true, true, true},   {"0", "0", true, false, false},
        {"0", "1", true, true, true},         {"1", "0", true, true, true},      {"1", absent, true, true, true},
        {absent, "0", true, true, true},      {absent, absent, false, true, false},
        {"1", "1", false, true, false},       {"0", "0", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.param.value_or("absent") + "/" + row.paramp.value_or("absent") +
                     (row.picture_file ? " with Default.do" : " without"));
        EXPECT_EQ(wants_picture_background(row.param, row.paramp), row.wanted);
        std::ofstream ini(folder.path() / "BIN/config/Setting.ini");
        ini << "[Player]\r\nBkgColor=255\r\n";
        if (row.param) ini << "BkgParam=" << *row.param << "\r\n";
        if (row.paramp) ini << "BkgParamp=" << *row.paramp << "\r\n";
        ini.close();
        std::filesystem::remove(folder.path() / "BIN/res/Default.do");
        if (row.picture_file) write_default_picture(folder.path());
        app_info.background_colour = 255;
        app_info.plain_colour = -1;
        seek_bar_colours.clear();
        apply_startup_background(main_window);
        EXPECT_EQ(app_info.plain_colour, row.picture ? 0 : 1);
        if (row.picture) {
            EXPECT_EQ(app_info.background_colour, main_window.theme_colour());
            EXPECT_EQ(seek_bar_colours, (std::vector<ARGB>{make_argb(main_window.theme_colour(), 200)}));
        } else {
            EXPECT_EQ(app_info.background_colour, 255u);
            EXPECT_EQ(main_window.background_colour(), 255u);
            EXPECT_TRUE(seek_bar_colours.empty());
        }
    }
    install_background_hooks({});
}

}  // namespace
