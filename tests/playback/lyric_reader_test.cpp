#include "playback/lyric_reader.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/code_page.h"
#include "gb_text.h"

namespace {

using Lines = std::vector<std::pair<int32_t, std::string>>;  // time, UTF-8 text

Lines lines_of(const LrcText& lrc) {
    Lines out;
    for (const LyricLine& line : lrc.lines)
        out.emplace_back(line.time_ms, platform::utf16_to_utf8(line.text.to_utf16()));
    return out;
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(LyricReader, TimeTagsTextsAndOffsets) {
    struct Case {
        const char* rule;
        std::string bytes;
        Lines lines;
        int32_t offset_ms = 0;
    };
    const Case cases[] = {
        {"seconds pass through a 32-bit float", "[00:00.29]a", {{289, "a"}}},
        {"minutes and seconds", "[01:02.50]x", {{62500, "x"}}},
        {"float truncation, file order kept",
         "[00:00.01]y\n[02:30.07]z\n[00:01.234]w",
         {{9, "y"}, {150069, "z"}, {1233, "w"}}},
        {"loose numbers",
         "[00:05]a\n[5:3.5]b\n[75:00.00]c\n[1a:2]d",
         {{5000, "a"}, {303500, "b"}, {4500000, "c"}, {62000, "d"}}},
        {"other tags and plain text add nothing", "[ti:Title]\n[ar:Singer]\nplain text", {}},
        {"a time alone has empty text", "[00:12.00]", {{12000, ""}}},
        {"the text is after the last ]", "[00:12.00]one ]two", {{12000, "two"}}},
        {"one line per time tag", "[00:12.00][01:30.50]text", {{12000, "text"}, {90500, "text"}}},
        {"offset tag", "[offset:500]", {}, 500},
        {"offset in capitals", "[OFFSET:500]", {}, 500},
        {"offset with a plus", "[Offset:+500]", {}, 500},
        {"negative offset", "[offset:-300]", {}, -300},
        {"an offset that overflows is ignored", "[offset:-300]\n[offset:99999999999]", {}, -300},
        {"a GBK trail byte 0x5D is no ]", "[00:01.00]\x8F\x5D\xC9\xBD", {{1000, "廬山"}}},
        {"a name that crosses ] is no time", "[ar]x[00:01.00]y", {}},
        {"CR removed", "[00:01.00]a\r\n[00:02.00]b\r\n", {{1000, "a"}, {2000, "b"}}},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[00:01.00]你好", {{1000, "你好"}}},
        {"GBK read as GBK", "[00:01.00]\xC4\xE3\xBA\xC3", {{1000, "你好"}}},
        {"four-byte UTF-8 is UTF-8", "[00:01.00]晴天 😀 𠀀", {{1000, "晴天 😀 𠀀"}}},
        {"an unterminated time tag", "[00:01", {}},
        {"a [ without : ends the tags", "[abc", {}},
        {"tags before a broken one keep their meaning", "[00:01]a [x", {{1000, "a [x"}}},
        {"a time beyond int32 is ignored", "[99999999:00]a\n[00:02]b", {{2000, "b"}}},
        {"seconds beyond int32 are ignored", "[00:1e10]a\n[00:03]b", {{3000, "b"}}},
        {"empty bytes", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const LrcText lrc = read_lrc(c.bytes);
        EXPECT_EQ(lines_of(lrc), c.lines);
        EXPECT_EQ(lrc.offset_ms, c.offset_ms);
    }
}

TEST(LyricReader, Utf8Detection) {
    struct Case {
        const char* rule;
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII", "[00:01]abc", true},
        {"three-byte characters", "你好", true},
        {"four-byte characters", "😀", true},
        {"a sequence cut by the end", "\xE4\xBD", true},
        {"a continuation byte first",
         "\x80"
         "abc",
         false},
        {"GBK: C4 followed by E3", "\xC4\xE3\xBA\xC3", false},
        {"a four-byte lead without continuations",
         "\xF0"
         "abc",
         false},
        {"a byte F5 and above", "\xF5\x80\x80\x80", false},
        {"UTF-16 with its byte-order mark", std::string("\xFF\xFE[\0", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(is_utf8_text(c.bytes), c.utf8);
    }
}

TEST(LyricReader, OnlyInvalidUtf8BecomesQuestionMarks) {
    struct Case {
        const char* rule;
        std::string bytes;
        std::string gbk;
    };
    const Case cases[] = {
        {"valid text converts without loss", "歌词 😀", gb("歌词 😀")},
        {"U+FFFD itself is a character", "\xEF\xBF\xBD", gb("\xEF\xBF\xBD")},
        {"an overlong slash",
         "a\xC0\xAF"
         "b",
         "a??b"},
        {"a truncated sequence", "a\xE4\xBD", "a??"},
        {"an encoded surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(lyric_utf8_to_gbk(c.bytes), c.gbk);
    }
    EXPECT_EQ(lines_of(read_lrc("[00:01]a\xC0\xAF")), (Lines{{1000, "a??"}})) << "the reader keeps the rest";
}

TEST(LyricReader, Utf16FileGivesNoLines) {
    const std::u16string text = u"[00:01.00]hello\n[00:02.00]world";
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) bytes += std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    EXPECT_TRUE(read_lrc(bytes).lines.empty());
}

TEST(LyricReader, HostileInputStaysBounded) {
    const LrcText many = read_lrc(repeated("[00:01]", 200000) + "x");
    EXPECT_EQ(many.lines.size(), max_lyric_lines);
    EXPECT_EQ(lines_of(many).back(), (std::pair<int32_t, std::string>{1000, "x"}));

    const LrcText long_text = read_lrc("[00:01]" + std::string(5000, 'a') + "\n[00:02]b", 1);
    ASSERT_EQ(long_text.lines.size(), 1u) << "room for one line";
    EXPECT_EQ(long_text.lines[0].text.length(), static_cast<int32_t>(max_lyric_line_units));

    const std::string emoji_run = repeated("😀", 600);
    const LrcText cut = read_lrc("[00:01]a" + emoji_run);
    ASSERT_EQ(cut.lines.size(), 1u);
    const std::u16string units = cut.lines[0].text.to_utf16();
    EXPECT_EQ(units.size(), max_lyric_line_units - 1) << "whole pairs only";
    EXPECT_TRUE(units.back() >= 0xDC00 && units.back() <= 0xDFFF);
}

TEST(LyricReader, SortKeepsTheOrderOfEqualTimes) {
    LrcText lrc = read_lrc("[00:02.00]b\n[00:01.00]a\n[00:02.00]c");
    sort_lyric_lines(lrc.lines);
    EXPECT_EQ(lines_of(lrc), (Lines{{1000, "a"}, {2000, "b"}, {2000, "c"}}));
}

}  // namespace
