#include "framework/settings.h"

#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/program_path.h"
#include "temp_folder.h"
#include "gb_text.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_program_folder(temp.path());
        fs::create_directories(temp.path() / "BIN" / "config");
    }
    void TearDown() override { platform::set_program_folder({}); }
    std::string file(const char* name) {
        return platform::read_file(temp.path() / "BIN" / "config" / name).value_or("<missing>");
    }
    TempFolder temp;
};

TEST_F(SettingsFiles, AbsentKeyIsToldApartFromStoredEmptyOrZero) {
    EXPECT_EQ(read_setting("Player", "Volume"), std::nullopt);
    EXPECT_EQ(read_setting("Player", "Volume", "80"), "80");
    write_setting("Player", "Volume", "0");
    write_setting("Player", "Title", "");
    EXPECT_EQ(read_setting("Player", "Volume", "80"), "0");
    EXPECT_EQ(read_setting("Player", "Title"), "");
    EXPECT_EQ(read_setting("", "Title"), std::nullopt);
    EXPECT_EQ(file("Setting.ini"), "[Player]\r\nVolume=0\r\nTitle=\r\n");
}

TEST_F(SettingsFiles, AllThreeFilesShareOneConfigFolder) {
    EXPECT_TRUE(write_setting("Setting", "FontName", gb("微软雅黑")));
    EXPECT_TRUE(write_eq_setting("EQconfig", "OFF", gb("真")));
    write_trace("Start", "OK");
    EXPECT_EQ(file("Setting.ini"), "[Setting]\r\nFontName=\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA\r\n");
    EXPECT_EQ(file("EQ.ini"), "[EQconfig]\r\nOFF=\xD5\xE6\r\n");
    EXPECT_FALSE(fs::exists(temp.path() / "Bin"));
}

TEST_F(SettingsFiles, TraceEntriesCarryStatusDashAndTime) {
    std::string before = time_hhmm();
    write_trace("Start", "OK");
    std::string after = time_hhmm();
    std::string log = file("BUG.log");
    EXPECT_TRUE(log == "[BUG]\r\nStart=OK\xA1\xAA" + before + "\r\n" || log == "[BUG]\r\nStart=OK\xA1\xAA" + after + "\r\n")
        << log;

    write_trace("", "", true);
    std::optional<std::string> up = platform::ini_lookup(file("BUG.log"), "BUG", "up");
    ASSERT_TRUE(up);
    EXPECT_NO_THROW((void)std::stoi(*up));
}

TEST_F(SettingsFiles, WritesFailQuietlyWithoutTheFolder) {
    fs::remove_all(temp.path() / "BIN");
    EXPECT_FALSE(write_setting("Player", "Volume", "1"));
    write_trace("Start", "OK");
    EXPECT_FALSE(fs::exists(temp.path() / "BIN"));
}

TEST(TimeHhmm, TwelveHourClockWithoutMarker) {
    struct Case { int hour, minute; const char* text; };
    const Case cases[] = {{14, 7, "02:07"}, {12, 0, "12:00"}, {0, 0, "12:00"}, {0, 30, "12:30"}, {9, 41, "09:41"}, {23, 59, "11:59"}};
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        EXPECT_EQ(time_hhmm_of(t), c.text) << c.hour << ":" << c.minute;
    }
}

TEST(StripExtension, TextBeforeTheLastDotButTheFinalCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"song.mp3", "song"}, {"a.b.c", "a.b"}, {"readme", ""}, {"song.", ""}, {"a.b.", "a"},
        {"D:\\ver1.2\\song", "D:\\ver1"}, {"", ""},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(strip_extension(path), expected) << path;
}

TEST(PathPart, EveryMode) {
    struct Case { std::string path; int mode; std::string expected; };
    const std::string song = "D:\\music\\album\\song.mp3";
    const Case cases[] = {
        {song, 1, "song"}, {song, 2, "song.mp3"}, {song, 3, "mp3"}, {song, 4, "D:\\music\\album"}, {song, 5, "album"},
        {song, 7, ""}, {song, 0, ""},
        {"/home/u/Music/a.flac", 2, "a.flac"}, {"/home/u/Music/a.flac", 5, "Music"},
        {"song", 2, "song"}, {"song", 4, "song"}, {"song", 1, "song"}, {"song", 3, ""},
        {"D:\\ver1.2\\song", 3, ""},       // a dot in a folder name is no extension
        {"D:\\ver1.2\\song", 1, "song"},
        {"http://x.com/a/song.mp3?key=1", 6, "mp3"},
        {"http://x.com/a/song?key=1.2", 6, ""},
        {"http://x.com/a/song.mp3", 6, "mp3"},
        {"C:\\\x96\x7C\\\x81\x5C.wma", 2, "\x81\x5C.wma"},  // trail bytes 7C and 5C are not separators
        {"C:\\\x96\x7C\\\x81\x5C.wma", 5, "\x96\x7C"},
    };
    for (const auto& c : cases) EXPECT_EQ(path_part(c.path, c.mode), c.expected) << c.path << " mode " << c.mode;
    EXPECT_EQ(file_name_of("C:\\a\\b.mp3"), "b.mp3");
}

TEST(FormatTimeAgo, ComparesFieldByField) {
    auto at = [](int year, int month, int day, int hour, int minute, int second) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        return t;
    };
    const std::tm now = at(2026, 5, 20, 12, 30, 40);
    struct Case { std::tm date; const char* text; };
    const Case cases[] = {
        {at(2024, 5, 20, 12, 30, 40), "2年前"},
        {at(2026, 2, 20, 12, 30, 40), "3个月前"},
        {at(2026, 5, 18, 12, 30, 40), "前天"},
        {at(2026, 5, 19, 23, 59, 0), "昨天"},
        {at(2026, 5, 17, 12, 30, 40), "3天前"},
        {at(2026, 5, 20, 8, 30, 40), "4小时前"},
        {at(2026, 5, 20, 12, 20, 40), "10分钟前"},
        {at(2026, 5, 20, 12, 30, 10), "30秒前"},
        {at(2026, 5, 20, 12, 30, 40), "刚刚"},
        {at(2026, 5, 20, 12, 30, 50), "很久前"},
        {at(2026, 6, 5, 12, 30, 40), "15天前"},
        {at(2026, 4, 30, 12, 30, 40), "1个月前"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_time_ago(c.date, now), gb(c.text)) << c.text;
}

}  // namespace
