#include "framework/setting_defaults.h"

#include "framework/settings.h"
#include "platform/program_path.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <limits>

namespace fs = std::filesystem;

namespace {

class SettingDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_program_folder(temp.path());
        fs::create_directories(temp.path() / "Bin" / "config");
    }
    void TearDown() override { platform::set_program_folder({}); }
    TempFolder temp;
};

TEST_F(SettingDefaults, AbsentKeysReadTheirDefaultStoredEmptyOrZeroKeepWhatTheySay) {
    EXPECT_EQ(read_setting_or_default("Player", "winAlpha"), "255");
    EXPECT_EQ(read_setting_int("player", "PLAYMODE"), 3);
    EXPECT_EQ(read_setting_or_default("Player", "m_Path"), "");
    write_setting("Player", "winAlpha", "");
    write_setting("Player", "PlayMode", "0");
    EXPECT_EQ(read_setting_or_default("Player", "winAlpha"), "");
    EXPECT_EQ(read_setting_int("Player", "PlayMode"), 0);
    EXPECT_EQ(read_eq_setting_or_default("RQ1"), "15");
    EXPECT_EQ(read_eq_setting_or_default("RQ3"), "0");
    EXPECT_EQ(read_eq_setting_or_default("OFF4"), eq_false);
    write_eq_setting(eq_section, "OFF4", eq_true);
    EXPECT_EQ(read_eq_setting_or_default("OFF4"), eq_true);
}

TEST_F(SettingDefaults, RememberedVolumeIsTheComplementOfTheVolumeWhileAbsent) {
    EXPECT_EQ(remembered_volume(), 50);
    write_setting("Player", "Voice", "30");
    EXPECT_EQ(remembered_volume(), 70);
    write_setting("Player", "SVoice", "");
    EXPECT_EQ(remembered_volume(), 0);
    write_setting("Player", "SVoice", "12");
    EXPECT_EQ(remembered_volume(), 12);
}

TEST(TextToInt, ReadsLikeTheCLibrary) {
    struct Case { const char* text; int32_t value; };
    const Case cases[] = {{"", 0},     {"42", 42},   {"  -7x", -7}, {"+5", 5},   {"abc", 0},
                          {"-", 0},    {"12 3", 12}, {"99999999999", std::numeric_limits<int32_t>::max()},
                          {"-99999999999", std::numeric_limits<int32_t>::min()}};
    for (const Case& c : cases) EXPECT_EQ(text_to_int(c.text), c.value) << c.text;
}

TEST(SettingDefaultsTable, HoldsEveryKeyOnceInWritingOrder) {
    ASSERT_EQ(setting_defaults().size(), 17u);
    EXPECT_EQ(setting_defaults().front().key, "Voice");
    EXPECT_EQ(setting_defaults().back().key, "TextAlpha");
    ASSERT_EQ(eq_setting_defaults().size(), 29u);
    EXPECT_EQ(eq_setting_defaults()[13].key, "RQ10");
    EXPECT_EQ(eq_setting_defaults()[28].key, "EQ15");
    EXPECT_EQ(setting_default("Player", "SVoice"), std::nullopt);
}

}  // namespace
