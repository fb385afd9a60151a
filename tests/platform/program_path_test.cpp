#include "platform/program_path.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace platform {
namespace fs = std::filesystem;

namespace {

class ProgramPath : public ::testing::Test {
protected:
    void SetUp() override { set_program_folder(temp.path()); }
    void TearDown() override { set_program_folder({}); }
    TempFolder temp;
};

TEST_F(ProgramPath, DefaultsToTheExecutablesFolder) {
    set_program_folder({});
    EXPECT_EQ(program_folder(), fs::read_symlink("/proc/self/exe").parent_path());
}

TEST_F(ProgramPath, FolderNamesMatchWhateverCaseExists) {
    fs::create_directories(temp.path() / "BIN" / "config");
    EXPECT_EQ(native_path("\\Bin\\config\\Setting.ini"), temp.path() / "BIN" / "config" / "Setting.ini");
    EXPECT_EQ(native_path("\\BIN\\CONFIG\\BUG.log"), temp.path() / "BIN" / "config" / "BUG.log");
    EXPECT_EQ(native_path("/bin/config"), temp.path() / "BIN" / "config");
}

TEST_F(ProgramPath, ExistingFileNamesMatchCaseInsensitively) {
    fs::create_directories(temp.path() / "BIN" / "res");
    { std::ofstream(temp.path() / "BIN" / "res" / "index.skn") << "x"; }
    EXPECT_EQ(native_path("\\Bin\\res\\INDEX.SKN"), temp.path() / "BIN" / "res" / "index.skn");
}

TEST_F(ProgramPath, MissingFoldersAreMadeOnlyWhenAsked) {
    fs::path kept = native_path("\\Bin\\List\\data_music.db");
    EXPECT_EQ(kept, temp.path() / "Bin" / "List" / "data_music.db");
    EXPECT_FALSE(fs::exists(temp.path() / "Bin"));

    fs::path made = native_path("\\Bin\\List\\data_music.db", MissingFolders::Create);
    EXPECT_EQ(made, kept);
    EXPECT_TRUE(fs::is_directory(temp.path() / "Bin" / "List"));
    EXPECT_FALSE(fs::exists(made));
}

TEST_F(ProgramPath, ChineseNamesAreConvertedAndNeverSplitInsideACharacter) {
    // "東" is 96 7C and "乗" is 83 5C in GB18030: the 5C must not split the name.
    fs::path p = native_path("\\Lrc\\\x96\x7C\x81\x5C.lrc", MissingFolders::Create);
    EXPECT_EQ(p, temp.path() / "Lrc" / "東乗.lrc");
}

}  // namespace

}  // namespace platform
