#include "library/scan_texts.h"

#include <gtest/gtest.h>

#include "library/add_files.h"
#include "platform/code_page.h"

namespace {

std::string utf8(const std::string& gb) { return platform::gb18030_to_utf8(gb); }

TEST(ScanTexts, Summaries) {
    struct Case {
        const char* name;
        AddCounts counts;
        const char* scan;
        const char* balloon_title;  // "" for none
        const char* balloon;
    };
    const Case cases[] = {
        {"added only", {.added = 3}, "扫描完成，共添加3首，过滤0首重复。", "", ""},
        {"duplicates", {.added = 0, .duplicates = 1}, "扫描完成，共添加0首，过滤1首重复。", "过滤重复歌曲！",
         "发现重复曲目，共添加0首，过滤1首重复。"},
        {"duplicates and failures", {.added = 2, .duplicates = 1, .failed = 4},
         "扫描完成，共添加2首，过滤1首重复，4首无法添加。", "过滤重复歌曲！",
         "发现重复曲目，共添加2首，过滤1首重复，4首无法添加。"},
        {"failures alone", {.added = 1, .duplicates = 0, .failed = 2}, "扫描完成，共添加1首，过滤0首重复，2首无法添加。",
         "添加歌曲", "共添加1首，2首无法添加。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(scan_summary_text(c.counts)), c.scan) << c.name;
        auto balloon = add_files_balloon(c.counts);
        EXPECT_EQ(balloon ? utf8(balloon->title) : "", c.balloon_title) << c.name;
        EXPECT_EQ(balloon ? utf8(balloon->text) : "", c.balloon) << c.name;
    }
    EXPECT_EQ(add_files_balloon({.added = 0, .duplicates = 2})->icon, 1);
    EXPECT_EQ(add_files_balloon({.added = 0, .duplicates = 0, .failed = 1})->icon, 3);
    EXPECT_EQ(utf8(unreadable_folder_text(platform::utf8_to_gb18030("/m/東"))), "无法读取：/m/東");
}

TEST(ScanTexts, TheDialogFilterBecomesChooserFilters) {
    auto filters = parse_file_filter(add_files_filter_text());
    ASSERT_EQ(filters.size(), 9u);
    EXPECT_EQ(filters[0].name, "所有音频文件");
    EXPECT_EQ(filters[0].patterns.size(), 16u);
    EXPECT_EQ(filters[0].patterns[15], "*.au");
    EXPECT_EQ(filters[1].name, "MP3文件");
    EXPECT_EQ(filters[1].patterns, std::vector<std::string>{"*.mp3"});
    EXPECT_EQ(filters[8].name, "所有文件");
    EXPECT_EQ(filters[8].patterns, std::vector<std::string>{"*"});  // also the names without a dot
    // "東" ends in the byte of "|": it is no separator.
    auto east = parse_file_filter(platform::utf8_to_gb18030("東|*.a;*.b|x"));
    ASSERT_EQ(east.size(), 1u);
    EXPECT_EQ(east[0].name, "東");
    EXPECT_EQ(east[0].patterns, (std::vector<std::string>{"*.a", "*.b"}));
}

TEST(ScanTexts, AssignTextCopy) {
    std::string a = "x", b = "y";
    assign_text_copy(a, b);
    EXPECT_EQ(b, "x");
    assign_text_copy(b, b);
    EXPECT_EQ(b, "x");
}

}  // namespace
