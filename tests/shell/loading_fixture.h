// A headless main window of 1010 x 630 in a temporary program folder, with
// the splash over it and the loading's outside calls recorded.
#pragma once

#include "framework/fonts.h"
#include "framework/skin_resources.h"
#include "framework/toolkit_defaults.h"
#include "platform/program_path.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "shell/delayed_loading.h"
#include "shell/main_window.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class LoadingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_program_folder(folder.path());
        std::filesystem::create_directories(folder.path() / "BIN/config");
        std::filesystem::create_directories(folder.path() / "BIN/res");
        screen = platform::start_headless_window_system({});
        ASSERT_NE(screen, nullptr);
        set_standard_toolkit_defaults();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
        SkinWindowOptions options;
        options.rect = Rect{0, 0, 1010, 630};
        options.style = 0;
        options.hide_title = true;
        options.frame = 1;
        startup_splash.release();  // left by an earlier start-up
        ASSERT_TRUE(main_window.create(options));
        main_hwnd = main_window.hwnd();
        main_window.visible(true);
        main_window.refresh_all();
        previous_steps = set_loading_steps({
            .init_engine = [this] { calls.push_back("init"); },
            .load_plugin = [this](const std::string& path) {
                calls.push_back("plugin " + std::filesystem::path(path).filename().string());
            },
            .show_main_panels = [this] { calls.push_back("panels"); },
        });
    }
    void TearDown() override {
        reset_loading();
        set_loading_steps(previous_steps);
        startup_splash.release();
        destroy_main_window();
        skin_resources.package.release();
        platform::stop_window_system();
        platform::set_program_folder({});
    }

    void create_splash() { ASSERT_TRUE(startup_splash.create(main_window.handle(), Rect{0, 0, 1010, 630})); }
    void add_plugins(int count) {
        std::filesystem::create_directories(folder.path() / "Plugins");
        std::ofstream(folder.path() / "Plugins/readme.txt") << "not a plug-in";
        for (int k = count; k >= 1; --k) std::ofstream(folder.path() / ("Plugins/cod_" + std::to_string(k) + ".so"));
    }

    TempFolder folder;
    platform::HeadlessBackend* screen = nullptr;
    LoadingSteps previous_steps;
    std::vector<std::string> calls;
};
