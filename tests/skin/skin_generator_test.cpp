// The generator is deterministic: a fresh run writes the very bytes the build
// wrote, so the package never changes without a change of its drawing code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/file_io.h"
#include "temp_folder.h"

namespace {

// Appended piece by piece: gcc 12 reads a chain of + on a long literal as out of bounds.
std::string quoted_generator() {
    std::string command = "\"";
    command += SKIN_GENERATOR;
    command += '"';
    return command;
}

TEST(SkinGenerator, AFreshRunWritesTheSameBytes) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::string command = quoted_generator();
    command += " \"" + folder.path().string() + '"';
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"/BIN/res/index.skn", "/BIN/res/Default.do", "/player.ico", "/icons/player_48.png"}) {
        const auto built = platform::read_file(std::string(PLAYER_PROGRAM_DIR) + file);
        const auto fresh = platform::read_file(folder.path().string() + file);
        ASSERT_TRUE(built.has_value()) << file;
        ASSERT_TRUE(fresh.has_value()) << file;
        EXPECT_TRUE(*built == *fresh) << file << " differs between two runs";
    }
}

TEST(SkinGenerator, RefusesAMissingFolderArgument) {
    std::string command = quoted_generator();
    command += " > /dev/null 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
