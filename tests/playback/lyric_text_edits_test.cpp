#include "playback/lyric_text_edits.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "gb_text.h"

namespace {

TEST(LyricTextEdits, DecodesOnlyTheReferencedCharacters) {
    struct Case {
        const char* rule;
        std::string text;
        std::string decoded;  // UTF-8
    };
    const Case cases[] = {
        {"no reference: empty", "abc", ""},
        {"text around references is dropped", "x&#65;y&#66;", "AB"},
        {"Chinese characters", "&#20320;&#22909;", "你好"},
        {"hexadecimal gives the zero unit", "&#x4F60;", ""},
        {"the zero unit ends the text", "&#65;&#x4F60;&#66;", "A"},
        {"a surrogate pair", "&#55357;&#56832;", "😀"},
        {"a lone surrogate", "&#55357;a&#65;", "?A"},
        {"leading spaces and a sign", "&# +65;", "A"},
        {"the low 16 bits", "&#65601;", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(decode_char_refs(c.text), gb(c.decoded));
    }
}

TEST(LyricTextEdits, SimplifiedAndTraditional) {
    struct Case {
        const char* simplified;
        const char* traditional;
    };
    const Case cases[] = {{"歌词", "歌詞"}, {"后来", "後來"}, {"头发", "頭髮"}, {"Live 2024", "Live 2024"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simplified);
        EXPECT_EQ(to_traditional(gb(c.simplified)), gb(c.traditional));
        EXPECT_EQ(to_simplified(gb(c.traditional)), gb(c.simplified));
    }
    EXPECT_EQ(to_simplified(""), "");
}

}  // namespace
