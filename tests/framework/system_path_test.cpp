#include "framework/system_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/program_path.h"

namespace {

TEST(SystemPath, AbsoluteTextsTurnSeparatorsAndCollapseDoubles) {
    EXPECT_EQ(system_path_to_native("/tmp\\skin\\\\Arrow.h"), std::filesystem::path("/tmp/skin/Arrow.h"));
    // "乗" (81 5C) keeps its trail byte and becomes UTF-8.
    EXPECT_EQ(system_path_to_native("/tmp/\x81\x5C.h"), std::filesystem::path("/tmp/乗.h"));
}

TEST(SystemPath, BackslashTextsLieInTheProgramFolder) {
    const auto folder = std::filesystem::temp_directory_path() / ("system_path_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "BIN" / "res");
    platform::set_program_folder(folder);
    EXPECT_EQ(system_path_to_native("\\bin\\res\\\\Arrow.h"), folder / "BIN" / "res" / "Arrow.h");
    EXPECT_EQ(system_path_to_native("\\bin\\\x81\x5C\\\\x.h").filename(), "x.h");
    std::filesystem::remove_all(folder);
}

}  // namespace
