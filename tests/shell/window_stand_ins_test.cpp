// The window stand-ins (Audio.so, Player.so) loaded into this program, which
// exports the toolkit as the player does: their windows open on its window
// system, the settings windows write their keys before they send message
// 525, and the lyric search stores what the catalogue service has.
#include "companion/catalogue_service_fixture.h"
#include "companion/loader/companion_routines.h"
#include "framework/setting_defaults.h"
#include "framework/settings.h"
#include "framework/skin_window.h"
#include "framework/toolkit_defaults.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "playback/lyric_places.h"
#include "shell/companion_folder.h"
#include "shell/instance_window.h"
#include "gb_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t settings_change = 525;
constexpr const char* toolkit_class = "QK.WindowClass.Window";

// The stand-ins' row layout (companion/window_stand_ins/stand_in_window.cpp).
Rect row_rect(int index) { return Rect{20, 50 + index * 34, 340, 28}; }

class WindowStandIns : public ::testing::Test {
protected:
    void SetUp() override {
        screen = platform::start_headless_window_system({});
        ASSERT_NE(screen, nullptr);
        set_standard_toolkit_defaults();
        std::ofstream(folder.path() / "BIN/config/Setting.ini") << "[Player]\r\nBkgColor=8495872\r\n";
        SkinWindowOptions options;
        options.title.set_ansi("Doumi music");
        options.rect = Rect{0, 0, 300, 200};
        ASSERT_TRUE(main.create(options));
        // What the main window hears, with the keys as they are at that moment.
        main.set_hooks(std::nullopt, [this](int32_t, uint32_t message, uintptr_t code, intptr_t, intptr_t&) {
            if (message == settings_change)
                heard.push_back({static_cast<int32_t>(code), read_setting_or_default("Setting", "StartWithWindows"),
                                 read_setting_or_default("Player", "BkgColor")});
            return 0;
        });
    }
    void TearDown() override {
        main.destroy();
        platform::stop_window_system();
    }

    int32_t window_titled(std::string_view utf8_title) { return find_instance_window(gb(utf8_title), toolkit_class); }
    void click(int32_t window, const Rect& rect) {
        const platform::PixelRect at = platform::window_rect(window);
        screen->move_pointer(at.x + rect.x + rect.w / 2, at.y + rect.y + rect.h / 2);
        screen->press(platform::MouseButton::Left);
        screen->release(platform::MouseButton::Left);
        platform::pump_pending();
    }
    // Serves the window system until `done` holds, for up to ten seconds.
    bool pump_until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            platform::pump_pending();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::vector<int32_t> heard_codes() const {
        std::vector<int32_t> codes;
        for (const Heard& h : heard) codes.push_back(h.code);
        return codes;
    }

    struct Heard {
        int32_t code;
        std::string level_meter_mode;
        std::string background_colour;
    };
    CompanionFolder folder{
        built_program_folder(),
        {{"Audio.so", "Audio.so"}, {"Player.so", "Player.so"}, {"lib/VidazAvavizi.so", "lib/VidazAvavizi.so"}}};
    platform::HeadlessBackend* screen = nullptr;
    SkinWindow main;
    std::vector<Heard> heard;
};

}  // namespace

TEST_F(WindowStandIns, TheSettingsWindowWritesItsKeysBeforeItSendsTheirCodes) {
    companion::Setting(gb(folder.path().string()), main.hwnd(), "", 0);
    const int32_t window = window_titled("系统配置");
    ASSERT_NE(window, 0);
    click(window, Rect{195, 60, 80, 24});  // the level meter's second option: StartWithWindows 1 -> 2
    click(window, Rect{110, 95, 80, 24});  // the spectrum strip's first option: Startswo 1 -> 0
    screen->key_press(platform::VK_RETURN);
    ASSERT_TRUE(pump_until([&] { return heard.size() >= 2; }));
    platform::pump_pending();
    // Only what changed: the sound code would restart the output and stop the song.
    EXPECT_EQ(heard_codes(), (std::vector<int32_t>{200202, 200203}));
    EXPECT_EQ(heard[0].level_meter_mode, "2");
    EXPECT_FALSE(platform::is_window(window));
    for (const char* key : {"listAlpha", "sknAlpha", "winAlpha"})
        EXPECT_EQ(read_setting("Player", key), read_setting_or_default("Player", key)) << key;
    EXPECT_EQ(read_setting("Setting", "Startswo"), "0");
    EXPECT_EQ(read_setting("Setting", "sound"), "-1");
}

TEST_F(WindowStandIns, TheThemeWindowSendsOneBackgroundChangeAfterWritingTheColour) {
    companion::S_theme(gb(folder.path().string()), main.hwnd(), "", 0);
    const int32_t window = window_titled("主题");
    ASSERT_NE(window, 0);
    click(window, Rect{144, 135, 26, 26});  // the second colour: BkgColor 8495872 -> 6697728
    click(window, Rect{290, 182, 100, 30});  // OK
    ASSERT_TRUE(pump_until([&] { return !heard.empty(); }));
    EXPECT_EQ(heard_codes(), std::vector<int32_t>{200208});
    EXPECT_EQ(heard[0].background_colour, "6697728");
    EXPECT_EQ(read_setting("Player", "BkgParam"), "1");
}

TEST_F(WindowStandIns, ClosingASettingsWindowChangesNothing) {
    companion::Setting(gb(folder.path().string()), main.hwnd(), "", 0);
    const int32_t window = window_titled("系统配置");
    ASSERT_NE(window, 0);
    click(window, row_rect(0));
    platform::send_message(window, platform::WM_CLOSE);
    platform::pump_pending();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(read_setting("Setting", "StartWithWindows"), std::nullopt);
}

TEST_F(WindowStandIns, TheLyricSearchStoresTheCataloguesLyricThenSaysSo) {
    catalogue_test::CatalogueService service;
    ASSERT_NE(service.port(), 0);
    std::ofstream(folder.path() / "lib/VidazAvavizi.ini") << "[Service]\r\nBaseUrl=" << service.base_url() << "\r\n";
    const std::string title = gb("风起在第七站台"), singer = gb("林晓岚");
    companion::so_lrc(gb(folder.path().string()), main.hwnd(), "", "", title, singer, 0);
    EXPECT_NE(window_titled("歌词搜索"), 0);
    ASSERT_TRUE(pump_until([&] { return !heard.empty(); }));
    EXPECT_EQ(heard_codes(), std::vector<int32_t>{200200});
    const auto stored = platform::read_file(folder.path() / "Lrc" / (platform::gb18030_to_utf8(title) + ".lrc"));
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find(gb("第一缕光落在窗台")), std::string::npos) << *stored;
}

TEST_F(WindowStandIns, TheLyricSearchStoresWhereTheProgramReadsAndNeverOverAnotherSongsLyric) {
    std::string long_title;
    for (int i = 0; i < 63; ++i) long_title += "风";
    const std::vector<std::string> titles = {"AC/DC", "Tab\there", long_title, "abc"};
    std::string songs;
    for (size_t i = 0; i < titles.size(); ++i) {
        nlohmann::json song = {{"id", "t" + std::to_string(i)},
                               {"title", titles[i]},
                               {"artist", "x"},
                               {"album", "y"},
                               {"lyric", {"[00:01.00]lyric of song " + std::to_string(i)}}};
        songs += (songs.empty() ? "" : ",") + song.dump();
    }
    catalogue_test::CatalogueService service{{.data_json = R"({"page_size": 10, "songs": [)" + songs + "]}"}};
    ASSERT_NE(service.port(), 0);
    std::ofstream(folder.path() / "lib/VidazAvavizi.ini") << "[Service]\r\nBaseUrl=" << service.base_url() << "\r\n";
    std::filesystem::create_directories(folder.path() / "Lrc");
    ASSERT_TRUE(platform::write_file_atomic(folder.path() / "Lrc/ABC.lrc", "another song's lyric"));
    for (size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        const std::string title = gb(titles[i]);
        companion::so_lrc(gb(folder.path().string()), main.hwnd(), "", "", title, gb("x"), 0);
        ASSERT_TRUE(pump_until([&] { return heard.size() == i + 1; }));
        EXPECT_EQ(heard.back().code, 200200);
        const auto stored = platform::read_file(lyric_places({}, 0, title, lrc_folder()).program_copy);
        ASSERT_TRUE(stored);
        EXPECT_NE(stored->find("lyric of song " + std::to_string(i)), std::string::npos) << *stored;
    }
    EXPECT_EQ(platform::read_file(folder.path() / "Lrc/ABC.lrc"), "another song's lyric");
}

TEST_F(WindowStandIns, WithoutAServiceTheLyricSearchSendsNothing) {
    companion::so_lrc(gb(folder.path().string()), main.hwnd(), "", "", gb("风"), "", 0);
    EXPECT_NE(window_titled("歌词搜索"), 0);
    // Nothing is to come: serve the loop a while, then look.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end) {
        platform::pump_pending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Lrc"));
}

TEST_F(WindowStandIns, TheReadOnlyWindowsShowWhatTheyAreGiven) {
    companion::guanyu_("", main.hwnd(), "", 0, "5.1.3", "Doumi music");
    companion::jl_men("", main.hwnd(), "", 0);
    companion::Download("", "\\song", 0);
    companion::MP3tag_Main("/music/a.mp3", "03:20", "128.0");
    companion::MyUserio("", main.hwnd(), "", 0, 290, 70);
    for (const char* title : {"关于", "运行记录", "下载管理", "歌曲信息", "用户"})
        EXPECT_NE(window_titled(title), 0) << title;
    // A second call of a routine replaces its window.
    const int32_t about = window_titled("关于");
    companion::guanyu_("", main.hwnd(), "", 0, "5.1.3", "Doumi music");
    EXPECT_FALSE(platform::is_window(about));
    EXPECT_NE(window_titled("关于"), 0);
    int32_t left = 7, right = 7;
    companion::GetVocaltract(0, left, right);  // no channel: no levels, no harm
    EXPECT_LE(left, 0);
}

// Every symbol the window stand-ins take from the program is exported by it
// (the C++ runtime's own symbols come from the runtime).
TEST(PlayerExports, CoverEveryToolkitSymbolTheWindowStandInsUse) {
    auto symbols = [](const std::string& command) {
        std::vector<std::string> names;
        FILE* pipe = popen(command.c_str(), "r");
        char line[4096];
        while (pipe && std::fgets(line, sizeof line, pipe)) {
            std::string name(line);
            name.erase(name.find_last_not_of("\n") + 1);
            names.push_back(name.substr(0, name.find('@')));
        }
        if (pipe) pclose(pipe);
        std::sort(names.begin(), names.end());
        return names;
    };
    auto from_runtime = [](const std::string& mangled) {
        int status = 0;
        char* text = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        const std::string name = text ? text : mangled;
        std::free(text);
        for (std::string_view prefix : {"std::", "typeinfo for std::", "vtable for std::", "vtable for __cxxabiv1::",
                                        "operator new", "operator delete", "__gnu_cxx::"})
            if (name.starts_with(prefix)) return true;
        return false;
    };
    const std::string program = std::string(PLAYER_PROGRAM_DIR);
    const auto exported = symbols("nm -D --defined-only " + program + "/player | awk '{print $3}'");
    ASSERT_FALSE(exported.empty());
    for (const char* library : {"Audio.so", "Player.so"}) {
        for (const std::string& name :
             symbols("nm -D --undefined-only " + program + "/" + library + " | awk '{print $2}' | grep '^_Z'")) {
            if (from_runtime(name)) continue;
            EXPECT_TRUE(std::binary_search(exported.begin(), exported.end(), name)) << library << ": " << name;
        }
    }
}
