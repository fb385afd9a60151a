#include "playback/safe_file_name.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "gb_text.h"

namespace {

TEST(SafeFileName, OneComponentInsideItsFolder) {
    struct Case {
        const char* rule;
        std::string text;  // the program's text (GB18030)
        std::string name;  // UTF-8
    };
    const std::string long_ascii(250, 'a');
    std::string long_chinese;
    for (int i = 0; i < 70; ++i) long_chinese += "歌";  // 3 UTF-8 bytes each
    const Case cases[] = {
        {"a plain title is kept", gb("稻香"), "稻香"},
        {"spaces, dots and punctuation inside are kept", gb("Live at 5. (Remix) ?*:"), "Live at 5. (Remix) ?*:"},
        {"a slash becomes _", "../x", ".._x"},
        {"a title with a folder", "a/b", "a_b"},
        {"a backslash becomes _", "a\\b", "a_b"},
        {"a trail byte 0x5C is no backslash", std::string("\x95\x5C", 2), "昞"},
        {"NUL and control characters become _", std::string("a\0b\tc\x7F", 6), "a_b_c_"},
        {"empty", "", "_"},
        {"a dot", ".", "_"},
        {"two dots", "..", "_"},
        {"three dots are a name", "...", "..."},
        {"cut to 200 bytes", long_ascii, std::string(200, 'a')},
        {"cut at a character boundary", gb(long_chinese), long_chinese.substr(0, 198)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(safe_file_name(c.text), c.name);
    }
}

}  // namespace
