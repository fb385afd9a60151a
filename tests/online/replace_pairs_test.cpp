#include "online/replace_pairs.h"

#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string dong = "\x96\x7C";   // 東: its trail byte is "|"

struct ReplaceRow {
    const char* rule;
    std::string text;
    std::vector<TextPair> pairs;
    ReplaceOptions options;
    std::string expected;
};

TEST(ReplacePairs, Table) {
    const std::vector<TextPair> tags = {{"<em>", ""}, {"</em>", ""}};
    const std::string fang = platform::utf8_to_gb18030("方");
    const ReplaceRow rows[] = {
        {"all pairs removed when no count is given", "<em>a</em><em>b</em><em>c</em>", tags, {}, "abc"},
        {"at most two of each: the third pair stays",
         "<em>a</em><em>b</em><em>c</em>",
         tags,
         {.max_count = 2},
         "ab<em>c</em>"},
        {"letters compare without case", "<EM>a</Em>", tags, {}, "a"},
        {"the case-sensitive flag keeps other cases", "<EM>a</em>", tags, {.case_sensitive = true}, "<EM>a"},
        {"matching starts at the start character", "<em>a<em>b", tags, {.start = 3}, "<em>ab"},
        {"a start past the end changes nothing", "<em>", tags, {.start = 9}, "<em>"},
        {"pairs apply in order", "a", {{"a", "b"}, {"b", "c"}}, {}, "c"},
        {"the other order", "a", {{"b", "c"}, {"a", "b"}}, {}, "b"},
        {"an empty find changes nothing", "abc", {{"", "x"}}, {}, "abc"},
        {"a trail byte is never matched", dong + "|", {{"|", "!"}}, {}, dong + "!"},
        {"a trail letter does not fold into a match",
         "\x81"
         "A",
         {{"a", "!"}, {"A", "?"}},
         {},
         "\x81"
         "A"},
        {"Chinese finds", platform::utf8_to_gb18030("东方红"), {{fang, "-"}}, {}, platform::utf8_to_gb18030("东-红")},
    };
    for (const ReplaceRow& row : rows)
        EXPECT_EQ(replace_pairs(row.text, row.pairs, row.options), row.expected) << row.rule;
}

}  // namespace
