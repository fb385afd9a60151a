// The windows the companion stand-ins open, headless and drawn as the user
// sees them: the built Audio.so and Player.so in a temporary program folder,
// the default skin, Chinese fonts, and a main window that records the
// settings-change codes it hears.
#pragma once

#include "companion_folder.h"
#include "framework/fonts.h"
#include "framework/settings.h"
#include "framework/skin_resources.h"
#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "platform/code_page.h"
#include "platform/graphics/picture_codec.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "shell/instance_window.h"
#include "gb_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class CompanionWindowHost : public ::testing::Test {
protected:
    void SetUp() override {
        screen = platform::start_headless_window_system({});
        ASSERT_NE(screen, nullptr);
        set_standard_toolkit_defaults();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));
        load_shared_skin_images(PLAYER_PROGRAM_DIR "/BIN/res/index.skn");
        SkinWindowOptions options;
        options.title.set_ansi("Doumi music");
        options.rect = Rect{0, 0, 300, 200};
        ASSERT_TRUE(main.create(options));
        main.set_hooks(std::nullopt, [this](int32_t, uint32_t message, uintptr_t code, intptr_t, intptr_t&) {
            if (message == 525) heard.push_back(static_cast<int32_t>(code));
            return 0;
        });
    }
    void TearDown() override {
        // The libraries keep their windows past the test; closed now, none
        // outlives this window system.
        for (const char* title : {"系统配置", "主题", "运行记录", "关于", "下载管理", "用户"})
            if (const int32_t window = window_titled(title)) platform::send_message(window, platform::WM_CLOSE);
        main.destroy();
        // The built skin, loaded in SetUp: a later test's windows would draw with it.
        dispose_skin_images();
        skin_resources.package.release();
        platform::stop_window_system();
    }

    std::string folder_text() const { return gb(folder.path().string()); }
    int32_t window_titled(std::string_view utf8_title) {
        return find_instance_window(gb(utf8_title), "QK.WindowClass.Window");
    }
    // The window's picture as last presented.
    const platform::Surface* picture_of(int32_t window) {
        platform::pump_pending();
        return screen->window_picture(window);
    }
    // With PLAYER_SCREENSHOTS set to a folder, the window as presented is
    // saved there as `name`.png: how the pictures in docs/screenshots are made.
    void save_screenshot(int32_t window, const std::string& name) {
        const char* folder = std::getenv("PLAYER_SCREENSHOTS");
        const platform::Surface* picture = picture_of(window);
        if (!folder || !*folder || !picture) return;
        const std::vector<uint8_t> png = platform::encode_png(*picture);
        std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    CompanionFolder folder{built_program_folder(),
                          {{"Audio.so", "Audio.so"}, {"Player.so", "Player.so"}, {"player.ico", "player.ico"}}};
    platform::HeadlessBackend* screen = nullptr;
    SkinWindow main;
    std::vector<int32_t> heard;
};
