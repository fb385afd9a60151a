// The environment check in a temporary program folder: required files,
// working folders, the trace log's install line and the default settings.
#include "framework/setting_defaults.h"
#include "framework/settings.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "shell/date_time_text.h"
#include "shell/environment_check.h"
#include "shell/settings_files.h"
#include "temp_folder.h"
#include "gb_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::tm local(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

class EnvironmentCheck : public ::testing::Test {
protected:
    void SetUp() override { platform::set_program_folder(folder.path()); }
    void TearDown() override { platform::set_program_folder({}); }

    void touch(const fs::path& relative) {
        fs::create_directories((folder.path() / relative).parent_path());
        std::ofstream(folder.path() / relative) << "x";
    }
    void lay_out_required_files() {
        touch("BIN/res/index.skn");
        touch("Player.so");
        touch("Audio.so");
    }
    bool run() { return check_environment(services); }
    std::string read(const fs::path& relative) {
        return platform::read_file(folder.path() / relative).value_or("<missing>");
    }

    struct Box {
        std::string title, message;
        int32_t icon = 0, buttons = 0;
    };
    TempFolder folder;
    std::vector<Box> boxes;
    int32_t answer = 1;
    int opened = 0;
    EnvironmentServices services{
        .show_message_box =
            [this](std::string_view title, std::string_view message, int32_t icon, int32_t buttons) {
                boxes.push_back({std::string(title), std::string(message), icon, buttons});
                return answer;
            },
        .open_web_site = [this] { ++opened; },
        .now = [] { return local(2026, 12, 12, 9, 5, 7); },
    };
};

}  // namespace

TEST_F(EnvironmentCheck, OnlyTheFirstMissingRequiredFileIsReported) {
    struct Case {
        const char* name;
        std::vector<const char*> present;
        const char* reported;  // nullptr: the check passes
    };
    const std::vector<Case> cases = {
        {"nothing", {}, "无法加载index.skn皮肤文件，本程序依赖它才能运行，请尝试重新安装！"},
        {"skin only", {"BIN/res/index.skn"}, "无法加载Player.so解码库文件，本程序依赖它才能运行，请尝试重新安装！"},
        {"no Audio.so",
         {"BIN/res/index.skn", "Player.so"},
         "无法加载Audio.so解码库文件，本程序依赖它才能运行，请尝试重新安装！"},
        {"no skin", {"Player.so", "Audio.so"}, "无法加载index.skn皮肤文件，本程序依赖它才能运行，请尝试重新安装！"},
        {"all three", {"BIN/res/index.skn", "Player.so", "Audio.so"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        for (const char* file : c.present) touch(file);
        boxes.clear();
        EXPECT_EQ(run(), c.reported == nullptr);
        if (!c.reported) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, gb("错误!"));
        EXPECT_EQ(boxes[0].icon, 64);
        EXPECT_EQ(boxes[0].buttons, 1);
        const std::string readme = gb((folder.path() / "README.md").string());
        EXPECT_EQ(boxes[0].message, gb(c.reported) + readme);
        // Nothing else happened: no folder, no settings.
        EXPECT_FALSE(fs::exists(folder.path() / "Lrc"));
    }
}

TEST_F(EnvironmentCheck, TheWebSiteOpensOnlyOnAnswerOk) {
    for (int32_t given : {1, 2, 0}) {
        SCOPED_TRACE(given);
        answer = given;
        opened = 0;
        EXPECT_FALSE(run());
        EXPECT_EQ(opened, given == 1 ? 1 : 0);
    }
}

TEST_F(EnvironmentCheck, AFirstStartMakesTheSevenFoldersAndTheFilesInOneBinFolder) {
    touch("bin/res/index.skn");  // another spelling of "\BIN"
    touch("Player.so");
    touch("Audio.so");
    ASSERT_TRUE(run());
    for (const char* name : {"bin", "Lrc", "Album", "song", "bin/config", "bin/List", "bin/res"})
        EXPECT_TRUE(fs::is_directory(folder.path() / name)) << name;
    EXPECT_FALSE(fs::exists(folder.path() / "BIN"));
    EXPECT_FALSE(fs::exists(folder.path() / "Bin"));
    for (const char* file : {"bin/config/Setting.ini", "bin/config/EQ.ini", "bin/config/BUG.log"})
        EXPECT_TRUE(fs::is_regular_file(folder.path() / file)) << file;
}

TEST_F(EnvironmentCheck, AFolderPathThatIsAFileIsDeniedAndStartUpGoesOn) {
    lay_out_required_files();
    touch("Lrc");
    EXPECT_FALSE(folder_exists("\\Lrc"));
    EXPECT_FALSE(make_folder_path("\\Lrc"));
    EXPECT_TRUE(run());
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "Lrc"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "Album"));
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "BIN/config/Setting.ini"));
}

TEST_F(EnvironmentCheck, TheInstallLineIsWrittenOnceWithTheDateAndTime) {
    lay_out_required_files();
    ASSERT_TRUE(run());
    const std::string log = read("BIN/config/BUG.log");
    EXPECT_NE(log.find("install=OK" + gb("—2026年12月12日9时5分7秒")), std::string::npos) << log;
    services.now = [] { return local(2027, 1, 1, 0, 0, 0); };
    ASSERT_TRUE(run());
    EXPECT_EQ(read("BIN/config/BUG.log"), log);
}

TEST(DateTimeText, DropsTheTimePartsThatAreZero) {
    struct Case {
        std::tm time;
        const char* text;
    };
    const Case cases[] = {
        {local(2026, 12, 12, 21, 5, 3), "2026年12月12日21时5分3秒"},
        {local(2026, 1, 2, 21, 5, 0), "2026年1月2日21时5分"},
        {local(2026, 1, 2, 21, 0, 0), "2026年1月2日21时"},
        {local(2026, 1, 2, 0, 0, 0), "2026年1月2日"},
        {local(2026, 1, 2, 0, 0, 9), "2026年1月2日0时0分9秒"},
        {local(2026, 1, 2, 0, 30, 0), "2026年1月2日0时30分"},
    };
    for (const Case& c : cases) EXPECT_EQ(date_time_text(c.time), gb(c.text)) << c.text;
}

TEST_F(EnvironmentCheck, DefaultFilesAreWrittenByteForByte) {
    lay_out_required_files();
    ASSERT_TRUE(run());
    EXPECT_EQ(read("BIN/config/Setting.ini"),
              "[Player]\r\nVoice=50\r\nPlayMode=3\r\nBkgColor=8495872\r\nwinAlpha=255\r\nsknAlpha=50\r\n"
              "listAlpha=10\r\n[Setting]\r\nStartWithWindows=1\r\nStartswo=1\r\nAlbumMin=1\r\nspeSet=1\r\n"
              "sound=-1\r\nFontName=" +
                  gb("微软雅黑") +
                  "\r\nFontFile=\r\n[LrcWindow]\r\nRectangular=10,10,600,200\r\n"
                  "Color=567862,189549,255,65535\r\nBkgAlpha=80\r\nTextAlpha=254\r\n");
    std::string eq = "[EQconfig]\r\n";
    for (const char* key : {"OFF", "OFF2", "OFF3", "OFF4"}) eq += std::string(key) + "=" + gb("假") + "\r\n";
    eq += "RQ1=15\r\nRQ2=15\r\n";
    for (int n = 3; n <= 10; ++n) eq += "RQ" + std::to_string(n) + "=0\r\n";
    for (int n = 1; n <= 15; ++n) eq += "EQ" + std::to_string(n) + "=15\r\n";
    EXPECT_EQ(read("BIN/config/EQ.ini"), eq);
}

TEST_F(EnvironmentCheck, ExistingFilesAreNeverCompletedAndAbsentKeysReadTheirDefaults) {
    lay_out_required_files();
    touch("Bin/config/Setting.ini");
    std::ofstream(folder.path() / "Bin/config/Setting.ini") << "[Player]\r\nVoice=\r\nsknAlpha=0\r\n";
    touch("Bin/config/EQ.ini");
    std::ofstream(folder.path() / "Bin/config/EQ.ini") << "[EQconfig]\r\nEQ3=7\r\n";
    ASSERT_TRUE(run());
    EXPECT_EQ(read("Bin/config/Setting.ini"), "[Player]\r\nVoice=\r\nsknAlpha=0\r\n");
    EXPECT_EQ(read("Bin/config/EQ.ini"), "[EQconfig]\r\nEQ3=7\r\n");
    struct Case {
        const char* key;
        int32_t value;
    };
    for (const Case& c :
         {Case{"winAlpha", 255}, Case{"PlayMode", 3}, Case{"Voice", 0}, Case{"sknAlpha", 0}, Case{"BkgColor", 8495872}})
        EXPECT_EQ(read_setting_int("Player", c.key), c.value) << c.key;
    EXPECT_EQ(read_setting_or_default("Setting", "FontName"), gb("微软雅黑"));
    EXPECT_EQ(read_eq_setting_or_default("EQ3"), "7");
    EXPECT_EQ(read_eq_setting_or_default("EQ4"), "15");
    EXPECT_EQ(read_eq_setting_or_default("OFF"), gb("假"));
}
