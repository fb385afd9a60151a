#include "framework/wide_text.h"

#include "framework/clipboard.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// UTF-16LE bytes of `units`, bare.
std::string le(std::u16string_view units) { return WideText::from_utf16(units).to_bytes(TextForm::Bare); }

std::u16string stored(const WideText& text) {
    std::string bytes = text.to_bytes(TextForm::Bare);
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return units;
}

WideText text_of(std::u16string_view units) { return WideText::from_utf16(units); }

// GB18030 bytes of the characters the tables use.
const std::string east = "\x96\x7C";            // 東, trail byte is '|'
const std::string note = "\x94\x39\xC1\x39";    // U+1F3B5, four bytes
const std::string rare = "\x81\x30\x81\x30";    // U+0080, four bytes

TEST(WideText, EmptyTextGivesEmptyResultsEverywhere) {
    WideText t;
    EXPECT_EQ(t.length(), 0);
    EXPECT_TRUE(t.is_empty());
    EXPECT_EQ(t.to_bytes(), std::string(2, '\0'));
    EXPECT_EQ(t.to_bytes(TextForm::Bare), "");
    EXPECT_EQ(t.to_ansi(), "");
    EXPECT_EQ(t.left_bytes(3), std::string(2, '\0'));
    EXPECT_EQ(t.right_bytes(3, TextForm::Bare), "");
    EXPECT_EQ(t.mid_bytes(1, 3), std::string(2, '\0'));
    EXPECT_EQ(t.char_code_at(1), 0);
    for (auto erase : std::initializer_list<std::function<void(WideText&)>>{
             [](WideText& w) { w.delete_head(1); }, [](WideText& w) { w.delete_tail(1); },
             [](WideText& w) { w.delete_at(1); }, [](WideText& w) { w.delete_range(0, 1); }}) {
        erase(t);
        EXPECT_TRUE(t.is_empty());
    }
}

TEST(WideText, InsertionPointCountsTheCharactersBefore) {
    struct Case {
        int32_t at;
        std::u16string expected;
    };
    const Case cases[] = {{0, u"xabc"}, {1, u"axbc"}, {3, u"abcx"}, {99, u"abcx"}, {-5, u"xabc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        WideText a = make_wide_text("abc"), b = a, d = a, e = a;
        a.insert_ansi(c.at, "x");
        b.insert_bytes(c.at, ansi_to_utf16("x"));  // its terminator is dropped
        EXPECT_TRUE(d.insert_char(c.at, u'x'));
        e.insert_text(c.at, make_wide_text("x"));
        for (const WideText* t : {&a, &b, &d, &e}) EXPECT_EQ(stored(*t), c.expected);
    }
}

TEST(WideText, InsertCharTakesFullPositionAndCode) {
    WideText t = text_of(std::u16string(400, u'.'));
    EXPECT_TRUE(t.insert_char(300, u'A'));
    EXPECT_EQ(t.char_code_at(301), u'A');
    EXPECT_TRUE(t.insert_char(0, u'\u4E2D'));
    EXPECT_EQ(t.char_code_at(1), 0x4E2D);
    EXPECT_FALSE(t.insert_char(2, u'\0'));
    EXPECT_EQ(t.length(), 402);
}

TEST(WideText, DeletesClampTheirParts) {
    struct Case {
        const char* name;
        std::function<void(WideText&)> erase;
        std::u16string expected;
    };
    const Case cases[] = {
        {"at 1", [](WideText& t) { t.delete_at(1); }, u"bcde"},
        {"at 5", [](WideText& t) { t.delete_at(5); }, u"abcd"},
        {"at 0", [](WideText& t) { t.delete_at(0); }, u"abcde"},
        {"at 6", [](WideText& t) { t.delete_at(6); }, u"abcde"},
        {"at -2", [](WideText& t) { t.delete_at(-2); }, u"abcde"},
        {"range 1,2", [](WideText& t) { t.delete_range(1, 2); }, u"ade"},
        {"range 3,10", [](WideText& t) { t.delete_range(3, 10); }, u"abc"},
        {"range 5,1", [](WideText& t) { t.delete_range(5, 1); }, u"abcde"},
        {"range with negative count", [](WideText& t) { t.delete_range(2, -2); }, u"abcde"},
        {"range from before the start", [](WideText& t) { t.delete_range(-1, 3); }, u"cde"},
        {"head 2", [](WideText& t) { t.delete_head(2); }, u"cde"},
        {"head -3", [](WideText& t) { t.delete_head(-3); }, u"abcde"},
        {"tail 2", [](WideText& t) { t.delete_tail(2); }, u"abc"},
        {"tail 9", [](WideText& t) { t.delete_tail(9); }, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WideText t = make_wide_text("abcde");
        c.erase(t);
        EXPECT_EQ(stored(t), c.expected);
    }
}

TEST(WideText, LeftRightAndMidClamp) {
    struct Case {
        const char* name;
        std::function<WideText(const WideText&)> cut;
        std::u16string expected;
    };
    const Case cases[] = {
        {"mid 2,3", [](const WideText& t) { return t.mid_text(2, 3); }, u"bcd"},
        {"mid 0,2", [](const WideText& t) { return t.mid_text(0, 2); }, u"ab"},
        {"mid -4,2", [](const WideText& t) { return t.mid_text(-4, 2); }, u"ab"},
        {"mid 4,99", [](const WideText& t) { return t.mid_text(4, 99); }, u"de"},
        {"mid 9,1", [](const WideText& t) { return t.mid_text(9, 1); }, u""},
        {"mid 2,-1", [](const WideText& t) { return t.mid_text(2, -1); }, u""},
        {"left 2", [](const WideText& t) { return t.left_text(2); }, u"ab"},
        {"left -1", [](const WideText& t) { return t.left_text(-1); }, u""},
        {"right 2", [](const WideText& t) { return t.right_text(2); }, u"de"},
        {"right 99", [](const WideText& t) { return t.right_text(99); }, u"abcde"},
    };
    WideText t = make_wide_text("abcde");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stored(c.cut(t)), c.expected);
    }
    EXPECT_EQ(t.mid_bytes(2, 2), le(u"bc") + std::string(2, '\0'));
    EXPECT_EQ(t.left_bytes(1, TextForm::Bare), le(u"a"));
    EXPECT_EQ(t.right_ansi(3), "cde");
    EXPECT_EQ(t.left_ansi(2), "ab");
    EXPECT_EQ(t.mid_ansi(2, 1), "b");
}

TEST(WideText, CharCodeAtReachesTheLastCharacter) {
    WideText bare = make_wide_text("abc");
    EXPECT_EQ(bare.char_code_at(1), u'a');
    EXPECT_EQ(bare.char_code_at(0), u'a');
    EXPECT_EQ(bare.char_code_at(3), u'c');
    EXPECT_EQ(bare.char_code_at(4), 0);
    WideText terminated;
    terminated.assign(bare);
    EXPECT_EQ(terminated.char_code_at(3), u'c');
    EXPECT_EQ(terminated.char_code_at(4), 0);
}

TEST(WideText, SurrogatePairsCountAsTwoCharacters) {
    WideText t = make_wide_text("a" + note + "b");
    EXPECT_EQ(t.length(), 4);
    EXPECT_EQ(t.char_code_at(2), 0xD83C);
    EXPECT_EQ(t.char_code_at(3), 0xDFB5);
    EXPECT_EQ(t.mid_ansi(2, 2), note);
    EXPECT_EQ(t.right_ansi(3), note + "b");
    // Half a pair has no character of its own.
    EXPECT_EQ(t.left_ansi(2), "a?");
}

TEST(WideText, AnsiTextsAreGb18030AndNeverCut) {
    struct Case {
        const char* name;
        std::string ansi;
        std::u16string units;
    };
    const Case cases[] = {
        {"ascii", "Title", u"Title"},
        {"trail byte is a bar", east + "|x", u"東|x"},
        {"four-byte emoji", note, u"\U0001F3B5"},
        {"four-byte BMP character", rare, u"\u0080"},
        {"mixed", "a" + east + note + "z", u"a東\U0001F3B5z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WideText t = make_wide_text(c.ansi);
        EXPECT_EQ(stored(t), c.units);
        EXPECT_EQ(t.to_ansi(), c.ansi);
        EXPECT_EQ(ansi_to_utf16(c.ansi, TextForm::Bare), le(c.units));
        EXPECT_EQ(wide_to_ansi(le(c.units)), c.ansi);
    }
    EXPECT_EQ(text_of(u"a\xD800z").to_ansi(), "a?z");
    EXPECT_EQ(text_of(u"x\xDC00").to_ansi(), "x?");
}

TEST(WideText, AnsiConversionEdges) {
    EXPECT_EQ(ansi_to_utf16(std::string_view{}), "");
    EXPECT_EQ(ansi_to_utf16(std::string_view{}, TextForm::Bare), "");
    EXPECT_EQ(ansi_to_utf16(""), std::string(2, '\0'));
    EXPECT_EQ(ansi_to_utf16("", TextForm::Bare), "");
    EXPECT_EQ(ansi_to_utf16(std::string("ab\0cd", 5)), le(u"ab") + std::string(2, '\0'));
    EXPECT_EQ(wide_to_ansi(le(u"ab") + std::string(2, '\0') + le(u"cd")), "ab");
    EXPECT_EQ(wide_to_ansi(le(u"ab") + "x"), "ab");  // half a unit is no character
}

TEST(WideText, StoredNulUnitHidesWhatFollowsFromLength) {
    WideText t;
    t.set_bytes(le(u"ab") + std::string(2, '\0'));
    EXPECT_EQ(t.length(), 2);
    t.append_ansi("cd");
    EXPECT_EQ(t.length(), 2);
    EXPECT_EQ(stored(t), std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(t.to_ansi(), "ab");

    WideText u = make_wide_text("x");
    u.append_char(u'\0');
    u.append_char(u'y');
    EXPECT_EQ(u.length(), 1);
    EXPECT_EQ(stored(u).size(), 3u);
}

TEST(WideText, AppendsDropOneTerminator) {
    WideText t = make_wide_text("a");
    t.append_bytes(le(u"b") + std::string(2, '\0'));
    t.append_bytes(le(u"c"));
    t.append_text(make_wide_text(east));
    t.append_char(u'\u4E2D');
    EXPECT_EQ(stored(t), u"abc東中");
    t.append_text(t);
    EXPECT_EQ(stored(t), u"abc東中abc東中");
}

TEST(WideText, AssignTerminatesAndEqualsComparesWithTerminatedForm) {
    WideText source = make_wide_text("ab");
    WideText copy;
    copy.assign(source);
    EXPECT_EQ(copy.length(), 2);
    EXPECT_FALSE(copy.is_empty());
    EXPECT_EQ(copy.to_bytes(TextForm::Bare).size(), 6u);
    EXPECT_TRUE(copy.equals(source));
    EXPECT_FALSE(source.equals(make_wide_text("ab")));
    EXPECT_FALSE(copy.equals(make_wide_text("aB")));

    WideText target = make_wide_text("old");
    copy.copy_to(target);
    EXPECT_EQ(target.to_bytes(TextForm::Bare), copy.to_bytes(TextForm::Bare));

    WideText clone = source.clone();
    clone.append_ansi("c");
    EXPECT_EQ(source.to_ansi(), "ab");
    EXPECT_EQ(wrap_wide_bytes(le(std::u16string(u"q\0r", 3))).to_bytes(TextForm::Bare), le(std::u16string(u"q\0r", 3)));
}

TEST(WideText, ReserveFillsNulUnits) {
    WideText t;
    t.reserve();
    EXPECT_EQ(stored(t), std::u16string(257, u'\0'));
    EXPECT_EQ(t.length(), 0);
    EXPECT_FALSE(t.is_empty());
    t.reserve(0);
    EXPECT_EQ(stored(t), std::u16string(1, u'\0'));
    t.reserve(-1);
    EXPECT_TRUE(t.is_empty());
    t.set_ansi("x");
    t.release();
    EXPECT_TRUE(t.is_empty());
}

TEST(WideText, ReplaceMatchesWholeUnits) {
    const std::u16string crlf_text = u"a\r\nb\r\nc\r\n";
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string find;
        std::u16string with;
        int32_t start;
        int32_t count;
        std::u16string expected;
    };
    const Case cases[] = {
        {"every pair", crlf_text, u"\r\n", u"", 0, 0, u"abc"},
        {"from byte 5", u"\r\na\r\nb", u"\r\n", u"", 5, 0, u"\r\nab"},
        {"from byte 2 skips the straddle", u"\r\n\r\n", u"\r\n", u"", 2, 0, u"\r\n"},
        {"first only", crlf_text, u"\r\n", u"", 0, 1, u"ab\r\nc\r\n"},
        {"negative count", crlf_text, u"\r\n", u"", 0, -1, crlf_text},
        {"start past the end", u"ab", u"b", u"x", 6, 0, u"ab"},
        {"start at the end", u"ab", u"b", u"x", 5, 0, u"ab"},
        {"longer replacement", u"a-b-c", u"-", u"<->", 0, 0, u"a<->b<->c"},
        {"surrogate pair", u"x\U0001F3B5y\U0001F3B5", u"\U0001F3B5", u"!", 0, 0, u"x!y!"},
        {"no match across units", u"\u4100\u0042", u"\u4241", u"z", 0, 0, u"\u4100\u0042"},
        {"empty find", u"abc", u"", u"z", 0, 0, u"abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WideText t = text_of(c.text);
        t.replace_bytes(le(c.find) + std::string(2, '\0'), le(c.with), c.start, c.count);
        EXPECT_EQ(stored(t), c.expected);
    }
    WideText t = text_of(crlf_text);
    t.replace_text(make_wide_text("\r\n"), WideText(), 0, 0);
    EXPECT_EQ(stored(t), u"abc");
    t.replace_ansi("b", east);
    EXPECT_EQ(stored(t), u"a東c");
}

class FakeClipboard : public ClipboardBackend {
public:
    void set_text(std::u16string_view text) override { held = std::u16string(text); }
    std::optional<std::u16string> text() override { return held; }
    std::optional<std::u16string> held;
};

class WideTextClipboard : public testing::Test {
protected:
    void SetUp() override { set_clipboard_backend(clipboard); }
    void TearDown() override { set_clipboard_backend(nullptr); }
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
};

TEST_F(WideTextClipboard, CopyPlacesTheTextUpToItsNul) {
    WideText t = text_of(std::u16string(u"東x\0hidden", 9));
    t.copy_to_clipboard();
    EXPECT_EQ(clipboard->held, u"東x");
}

TEST_F(WideTextClipboard, PasteStoresTheTextAndOneNulUnit) {
    clipboard->held = std::u16string(u"pasted\0slack", 12);
    WideText t = make_wide_text("old");
    t.paste_from_clipboard();
    EXPECT_EQ(stored(t), std::u16string(u"pasted\0", 7));
    EXPECT_EQ(t.length(), 6);

    clipboard->held.reset();
    t.paste_from_clipboard();
    EXPECT_TRUE(t.is_empty());
}

TEST(WideText, ClipboardWithoutBackendHoldsNothing) {
    make_wide_text("x").copy_to_clipboard();
    WideText t = make_wide_text("old");
    t.paste_from_clipboard();
    EXPECT_TRUE(t.is_empty());
}

TEST(WideText, SetFromWindowTakesTheTitleAndOneNulUnit) {
    set_window_text_source([](int32_t window) -> std::optional<std::u16string> {
        if (window == -7) return u"Title";
        return std::nullopt;
    });
    WideText t;
    t.set_from_window(-7);
    EXPECT_EQ(t.length(), 5);
    EXPECT_EQ(stored(t), std::u16string(u"Title\0", 6));
    t.set_from_window(-8);
    EXPECT_EQ(stored(t), std::u16string(1, u'\0'));
    set_window_text_source(nullptr);
    t.set_from_window(-7);
    EXPECT_EQ(t.length(), 0);
}

}  // namespace
