// The singer-picture routine of the Player.so stand-in, loaded into this
// program: it fetches the singer's picture from the catalogue service on a
// worker, stores it in the album cache and then tells the main window.
#include "companion/catalogue_service_fixture.h"
#include "companion/loader/companion_routines.h"
#include "companion_folder.h"
#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "platform/code_page.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "playback/album_cache.h"
#include "gb_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

class SingerPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(platform::start_headless_window_system({}), nullptr);
        set_standard_toolkit_defaults();
        SkinWindowOptions options;
        options.rect = Rect{0, 0, 300, 200};
        ASSERT_TRUE(main.create(options));
        main.set_hooks(std::nullopt, [this](int32_t, uint32_t message, uintptr_t code, intptr_t, intptr_t&) {
            if (message == 525) heard.push_back(static_cast<int32_t>(code));
            return 0;
        });
        ASSERT_NE(service.port(), 0);
        std::ofstream(folder.path() / "lib/VidazAvavizi.ini") << "[Service]\r\nBaseUrl=" << service.base_url() << "\r\n";
    }
    void TearDown() override {
        main.destroy();
        platform::stop_window_system();
    }
    bool pump_for(int ms, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            platform::pump_pending();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    CompanionFolder folder{built_program_folder(),
                           {{"Player.so", "Player.so"}, {"lib/VidazAvavizi.so", "lib/VidazAvavizi.so"}}};
    catalogue_test::CatalogueService service;
    SkinWindow main;
    std::vector<int32_t> heard;
};

TEST_F(SingerPicture, StoresTheSingersPictureThenSaysSo) {
    const std::string singer = gb("林晓岚");
    companion::kgso_tx(main.hwnd(), singer, "", gb(folder.path().string()));
    ASSERT_TRUE(pump_for(10000, [&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<int32_t>{200201});
    const std::optional<std::string> picture = read_album_picture(singer);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->substr(1, 3), "PNG");
}

TEST_F(SingerPicture, AnUnknownSingerStoresNothingAndSaysNothing) {
    companion::kgso_tx(main.hwnd(), gb("无此人"), "", gb(folder.path().string()));
    EXPECT_FALSE(pump_for(500, [&] { return !heard.empty(); }));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Album"));
}

}  // namespace
