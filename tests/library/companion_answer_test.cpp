#include "library/companion_answer.h"

#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

Pieces pieces(std::string_view text, std::string_view separator) {
    Pieces out;
    for (std::string_view piece : split_answer(text, separator)) out.emplace_back(piece);
    return out;
}

struct SplitRow {
    const char* rule;
    std::string text;
    std::string separator;
    Pieces expected;
};

const std::string dong = "\x96\x7C";   // 東: its trail byte is "|"
const std::string cheng = "\xD5\x5C";  // 誠: its trail byte is "\"

TEST(SplitAnswer, Table) {
    const std::string four_byte = platform::utf8_to_gb18030("\U0001F3B5");
    ASSERT_EQ(four_byte.size(), 4u);
    const SplitRow rows[] = {
        {"an empty text gives no pieces", "", "|", {}},
        {"a lone row break is one empty row", "\r\n", "\r\n", {""}},
        {"a leading break gives an empty first row", "\r\na", "\r\n", {"", "a"}},
        {"a trailing break adds no row", "a\r\nb\r\n", "\r\n", {"a", "b"}},
        {"two breaks in a row give an empty row", "a\r\n\r\nb", "\r\n", {"a", "", "b"}},
        {"a lone CR is no break", "a\rb\nc", "\r\n", {"a\rb\nc"}},
        {"two bars give an empty field", "a||b", "|", {"a", "", "b"}},
        {"a trailing bar drops the empty last field", "a|", "|", {"a"}},
        {"only one empty last field goes", "a||", "|", {"a", ""}},
        {"a leading bar gives an empty first field", "|a", "|", {"", "a"}},
        {"東 96 7C is one character", dong + "|" + dong + dong, "|", {dong, dong + dong}},
        {"誠 D5 5C stays whole", cheng + "|x", "|", {cheng, "x"}},
        {"a four-byte character", four_byte + "|" + four_byte, "|", {four_byte, four_byte}},
        {"a lead byte before | forms one character with it", "a\x81|b", "|", {"a\x81|b"}},
        {"a lead byte before a row break stands alone", "a\x81\r\nb", "\r\n", {"a\x81", "b"}},
        {"a lead byte at the end stands alone", "a|\x81", "|", {"a", "\x81"}},
    };
    for (const SplitRow& row : rows) EXPECT_EQ(pieces(row.text, row.separator), row.expected) << row.rule;
}

TEST(SplitAnswer, RowsThenFields) {
    const std::string answer = dong + "|x|0\r\n\r\n1|2|\r\n";
    const auto rows = answer_rows(answer);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string_view>{dong, "x", "0"}));
    EXPECT_TRUE(rows[1].empty());
    EXPECT_EQ(rows[2], (std::vector<std::string_view>{"1", "2"}));
    EXPECT_TRUE(absent_field(rows[0][2]));
    EXPECT_FALSE(absent_field(rows[0][1]));
    EXPECT_FALSE(absent_field(""));
}

TEST(SplitAnswer, ReaderCountsTheRowsWithEnoughFieldsStillToCome) {
    AnswerRowReader reader("a|b|c\r\n\r\nd|e\r\nf|g|h|i");
    EXPECT_EQ(reader.rows_with_fields(0), 4u);
    EXPECT_EQ(reader.rows_with_fields(3), 2u);
    std::vector<std::string_view> fields;
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(reader.rows_with_fields(3), 1u);
    EXPECT_EQ(reader.rows_with_fields(5), 0u);
    while (reader.next(fields)) {
    }
    EXPECT_TRUE(fields.empty());
    EXPECT_EQ(reader.rows_with_fields(0), 0u);
}

TEST(SplitAnswer, LimitsKeepThePiecesBeforeThemAlone) {
    EXPECT_EQ(split_answer("a|b|c|d", "|", 2), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(split_answer("a|", "|", 1), (std::vector<std::string_view>{"a"}));
    EXPECT_EQ(split_answer(dong + "|x", "|", 1), (std::vector<std::string_view>{dong}));
    EXPECT_TRUE(split_answer("a|b", "|", 0).empty());
    EXPECT_EQ(split_answer("a|b", "|", 9), (std::vector<std::string_view>{"a", "b"}));

    const std::string answer = "a|b|c|d\r\ne|" + dong + "|f\r\n\r\ng";
    AnswerRowReader reader(answer, 2);
    std::vector<std::string_view> fields;
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(fields, (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(reader.rows_with_fields(2), 1u);
    EXPECT_EQ(reader.rows_with_fields(0, 2), 2u);
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(fields, (std::vector<std::string_view>{"e", dong}));
    ASSERT_TRUE(reader.next(fields));
    EXPECT_TRUE(fields.empty());
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(fields, (std::vector<std::string_view>{"g"}));
    EXPECT_FALSE(reader.next(fields));
}

}  // namespace
