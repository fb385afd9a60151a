#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <clocale>

namespace platform {

namespace {

struct RoundTrip {
    const char* name;
    std::string gb18030;
    std::u16string utf16;
    std::string utf8;
};

// Bytes 1 to 127, which read the same in all three forms.
RoundTrip every_ascii_byte() {
    RoundTrip all{"every ASCII byte", "", u"", ""};
    for (int c = 1; c < 128; ++c) {
        all.gb18030 += static_cast<char>(c);
        all.utf16 += static_cast<char16_t>(c);
    }
    all.utf8 = all.gb18030;
    return all;
}

TEST(CodePage, RoundTripsBetweenAllThreeForms) {
    const RoundTrip cases[] = {
        {"ascii", "song.mp3", u"song.mp3", "song.mp3"},
        every_ascii_byte(),
        {"empty", "", u"", ""},
        {"two-byte with 7C trail", "\x96\x7C", u"東", "東"},
        {"two-byte with 5C trail", "\x81\x5C", u"乗", "乗"},
        {"default family", "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", u"微软雅黑", "微软雅黑"},
        {"em dash", "\xA1\xAA", u"\u2014", "\u2014"},
        {"four-byte emoji", "\x94\x39\xC1\x39", u"\U0001F3B5", "\U0001F3B5"},
        {"mixed file name", "\x96\x7C-\x94\x39\xC1\x39.mp3", u"東-\U0001F3B5.mp3", "東-\U0001F3B5.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gb18030_to_utf16(c.gb18030), c.utf16);
        EXPECT_EQ(gb18030_to_utf8(c.gb18030), c.utf8);
        EXPECT_EQ(utf16_to_gb18030(c.utf16), c.gb18030);
        EXPECT_EQ(utf8_to_gb18030(c.utf8), c.gb18030);
        EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8);
        EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16);
    }
}

TEST(CodePage, BrokenInputIsReplacedNotCut) {
    EXPECT_EQ(gb18030_to_utf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(gb18030_to_utf16("ab\x96"), u"ab\uFFFD");  // lead byte without its trail
    EXPECT_EQ(utf8_to_utf16("a\xC3(b"), u"a\uFFFD(b");
    EXPECT_EQ(utf8_to_utf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
    // U+FFFD is 84 31 A4 37 in GB18030.
    EXPECT_EQ(utf8_to_gb18030("a\xC3(b\xED\xA0\x80"),
              "a\x84\x31\xA4\x37(b\x84\x31\xA4\x37\x84\x31\xA4\x37\x84\x31\xA4\x37");
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(utf16_to_utf8(lone), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(utf16_to_gb18030(lone), "a?b");
}

TEST(CodePage, LongTextsConvertWhole) {
    std::string utf8, gb18030;
    for (int n = 0; n < 3000; ++n) utf8 += "東a", gb18030 += "\x96\x7C" "a";
    EXPECT_EQ(utf8_to_gb18030(utf8), gb18030);
    EXPECT_EQ(gb18030_to_utf8(gb18030), utf8);
}

TEST(CodePage, ScansStepOverMultiByteCharacters) {
    std::string path = "D:\\\x96\x7C\\\x81\x5C.mp3";  // D:\東\乗.mp3
    EXPECT_EQ(find_ascii(path, '\\'), 2u);
    EXPECT_EQ(find_ascii(path, '\\', 3), 5u);
    EXPECT_EQ(rfind_ascii(path, '\\'), 5u);
    EXPECT_EQ(find_ascii("\x96\x7C", '|'), std::string_view::npos);
    EXPECT_EQ(rfind_ascii("\x81\x5C", '\\'), std::string_view::npos);
    EXPECT_EQ(gb18030_char_length("\x94\x39\xC1\x39", 0), 4u);
    EXPECT_EQ(gb18030_char_length("\x94\x39", 0), 1u);
}

TEST(CodePage, CutsOnlyAtCharacterBoundaries) {
    std::string text = "ab\xCE\xA2\x94\x39\xC1\x39";
    EXPECT_EQ(cut_at_char_boundary(text, 3), "ab");
    EXPECT_EQ(cut_at_char_boundary(text, 4), "ab\xCE\xA2");
    EXPECT_EQ(cut_at_char_boundary(text, 7), "ab\xCE\xA2");
    EXPECT_EQ(cut_at_char_boundary(text, 99), text);
    EXPECT_EQ(cut_at_char_boundary(text, 0), "");
}

// std::tolower follows the locale: in a Latin-1 one it would lower 0xC9, a
// GB18030 lead byte, and change the text.
TEST(CodePage, ChangesTheCaseOfAsciiLettersOnlyWhateverTheLocale) {
    const char* before = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = before ? before : "C";
    std::setlocale(LC_CTYPE, "en_US.ISO-8859-1");  // where it exists
    EXPECT_EQ(ascii_lowered("MP3.FLAC-Zz@[`{"), "mp3.flac-zz@[`{");
    EXPECT_EQ(ascii_lowered("\xC9\xCF\xBA\xA3"), "\xC9\xCF\xBA\xA3");
    EXPECT_EQ(ascii_uppered("mp3.flac-Zz@[`{"), "MP3.FLAC-ZZ@[`{");
    EXPECT_EQ(ascii_uppered("\xE9\xC9\xCF"), "\xE9\xC9\xCF");
    EXPECT_EQ(ascii_lower('Q'), 'q');
    EXPECT_EQ(ascii_lower('\xC9'), '\xC9');
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(CodePage, ComparesIgnoringAsciiCase) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    const Case cases[] = {
        {"Content-Length", "content-length", true},
        {"HTTP", "http", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"abc", "abd", false},
        {"\xC9", "\xE9", false},  // not letters: compared as bytes
        {"@", "`", false},        // 0x40 and 0x60 differ by the case bit but are no letters
    };
    for (const Case& c : cases) EXPECT_EQ(equal_ignoring_ascii_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(CodePage, TellsWellFormedUtf8) {
    struct Case {
        const char* rule;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"ASCII and empty", "abc", true},
        {"two, three and four bytes", "\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x8E\xB5", true},
        {"the last code point", "\xF4\x8F\xBF\xBF", true},
        {"a stray continuation byte", "a\x80", false},
        {"an overlong two-byte form", "\xC0\xAF", false},
        {"an overlong three-byte form", "\xE0\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a sequence cut short at the end", "ab\xE6\x9D", false},
        {"GB18030 bytes", "\xC9\xCF\xBA\xA3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.rule;
    EXPECT_TRUE(is_valid_utf8(""));
}

TEST(CodePage, MatchesCharacterForCharacter) {
    struct Case {
        const char* rule;
        std::string text;
        size_t at;
        std::string find;
        bool fold, match;
    };
    const Case cases[] = {
        {"the same bytes", "abc", 1, "bc", false, true},
        {"case counts unless folded", "aBc", 1, "bc", false, false},
        {"folded", "aBc", 1, "bc", true, true},
        {"a trail byte is no letter", "\x81\x41", 0, "\x81\x61", true, false},
        {"half a character", "\xD6\xD0", 0, "\xD6", false, false},
        {"longer than what is left", "ab", 1, "bc", false, false},
        {"nothing stands everywhere", "ab", 2, "", false, true},
        {"past the end", "ab", 3, "", false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(gb18030_matches_at(c.text, c.at, c.find, c.fold), c.match) << c.rule;
}

}  // namespace

}  // namespace platform
