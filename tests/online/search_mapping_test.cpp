#include "online/chart_loaders.h"
#include "online/hot_keywords.h"
#include "online/search.h"
#include "platform/code_page.h"
#include "gb_text.h"

#include <gtest/gtest.h>

namespace {

const std::string east = "\x96\x7C";  // 東: its trail byte is "|"

struct SearchRowCase {
    SearchSource source;
    std::string answer;
    // title, artist, path, album, note per item
    std::vector<std::array<std::string, 5>> items;
    int32_t kind;
};

TEST(SearchMapping, EachSourceByItsTable) {
    const std::vector<SearchRowCase> cases = {
        {SearchSource::Kugou, "a|t|h|al\r\n", {{"t", "a", "h", "al", ""}}, 3},
        // Every highlight pair goes, in any letter case, also a third one.
        {SearchSource::Kugou,
         "<em>a</em>|<EM>x</Em><em>y</em><em>z</em>|h|<em>al</em>",
         {{"xyz", "a", "h", "al", ""}},
         3},
        // Too short rows, empty rows and a leading break are skipped; "0" is copied.
        {SearchSource::Kugou, "\r\na|t|h\r\n\r\n0|0|0|0\r\n", {{"0", "0", "0", "0", ""}}, 3},
        {SearchSource::Kugou, "a|t||al", {{"t", "a", "", "al", ""}}, 3},
        {SearchSource::DJkk, "id|t|al|a\r\nid|t|al", {{"t", "a", "id", "al", ""}}, 4},
        {SearchSource::QQMusic, "t|a|url\r\nt|a", {{"t", "a", "url", "", ""}}, 5},
        {SearchSource::QQMusic, "t|a|url|", {{"t", "a", "url", "", ""}}, 5},
        {SearchSource::Kuwo, "t|a|al|url|pic\r\nt|a|al|url|", {{"t", "a", "url", "al", "pic"}}, 6},
        // 東 in every field: its "|" trail byte cuts nothing.
        {SearchSource::Kuwo,
         east + "|" + east + "|" + east + "|" + east + "|" + east,
         {{east, east, east, east, east}},
         6},
        {SearchSource::Kugou, east + "|" + east + "|" + east + "|" + east, {{east, east, east, east, ""}}, 3},
        {SearchSource::Kugou, "", {}, 3},
        {SearchSource::Local, "t|a|p|al|n", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.source) << " " << c.answer);
        const auto items = map_search_answer(c.source, c.answer);
        ASSERT_EQ(items.size(), c.items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].title, c.items[i][0]);
            EXPECT_EQ(items[i].artist, c.items[i][1]);
            EXPECT_EQ(items[i].path, c.items[i][2]);
            EXPECT_EQ(items[i].album, c.items[i][3]);
            EXPECT_EQ(items[i].note, c.items[i][4]);
            EXPECT_EQ(items[i].kind, c.kind);
            EXPECT_EQ(items[i].group, 0);
            EXPECT_EQ(items[i].id, 0);
            EXPECT_EQ(items[i].local, 0);
            EXPECT_EQ(items[i].colour, 0);
        }
    }
}

TEST(ReleaseTime, FormsTheCatalogueWritesAndNeighbours) {
    struct Case {
        std::string text;
        std::optional<std::array<int, 6>> time;  // year, month, day, hour, minute, second
    };
    const std::vector<Case> cases = {
        {"2026-12-10 08:30:15", std::array{2026, 12, 10, 8, 30, 15}},
        {"2026-12-10 08:30", std::array{2026, 12, 10, 8, 30, 0}},
        {"2026-12-10", std::array{2026, 12, 10, 0, 0, 0}},
        {"2026/1/2 3:04:05", std::array{2026, 1, 2, 3, 4, 5}},
        {"2026/01/02", std::array{2026, 1, 2, 0, 0, 0}},
        {"2026-01/02", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-12-00", std::nullopt},
        {"2026-12-10 24:00", std::nullopt},
        {"2026-12-10 08", std::nullopt},
        {"2026-12-10 08:30:15x", std::nullopt},
        {"2026-12-10T08:30", std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
        {east, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto time = release_time(c.text);
        ASSERT_EQ(time.has_value(), c.time.has_value());
        if (!time) continue;
        EXPECT_EQ(time->tm_year + 1900, (*c.time)[0]);
        EXPECT_EQ(time->tm_mon + 1, (*c.time)[1]);
        EXPECT_EQ(time->tm_mday, (*c.time)[2]);
        EXPECT_EQ(time->tm_hour, (*c.time)[3]);
        EXPECT_EQ(time->tm_min, (*c.time)[4]);
        EXPECT_EQ(time->tm_sec, (*c.time)[5]);
    }
}

std::tm noon_of_12_december() {
    std::tm now{};
    now.tm_year = 126;
    now.tm_mon = 11;
    now.tm_mday = 12;
    now.tm_hour = 12;
    return now;
}

TEST(ChartMapping, NewSongsByTheirTable) {
    const std::string answer =
        "a|t|hq|h|al|2026-12-10 08:00:00\r\n"  // a good row
        "a|t|hq|h|al|yesterday\r\n"            // a bad date: no side text
        "a|t|hq|h|al\r\n"                      // short: skipped
        "a|t|hq||al|2026-12-11\r\n"            // empty hash kept
        + east + "|" + east + "|" + east + "|" + east + "|" + east + "|2026-12-12 11:00\r\n";
    const auto items = map_new_songs(answer, noon_of_12_december());
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].title, "t");
    EXPECT_EQ(items[0].artist, "a");
    EXPECT_EQ(items[0].hq, "hq");
    EXPECT_EQ(items[0].path, "h");
    EXPECT_EQ(items[0].album, "al");
    EXPECT_EQ(items[0].side_text, gb("前天"));
    EXPECT_EQ(items[0].kind, 3);
    EXPECT_EQ(items[0].note, "");
    EXPECT_EQ(items[0].sq, "");
    EXPECT_EQ(items[1].side_text, "");
    EXPECT_EQ(items[2].path, "");
    EXPECT_EQ(items[2].side_text, gb("昨天"));
    EXPECT_EQ(items[3].title, east);
    EXPECT_EQ(items[3].artist, east);
    EXPECT_EQ(items[3].hq, east);
    EXPECT_EQ(items[3].path, east);
    EXPECT_EQ(items[3].album, east);
    EXPECT_EQ(items[3].side_text, gb("1小时前"));
}

TEST(ChartMapping, RisingChartByItsTable) {
    const std::string answer =
        "a|t|side|h|al\r\na|t|side|h\r\n\r\na|t||||\r\n" + east + "|" + east + "|" + east + "|" + east + "|" + east;
    const auto items = map_rising_chart(answer);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "t");
    EXPECT_EQ(items[0].artist, "a");
    EXPECT_EQ(items[0].side_text, "side");
    EXPECT_EQ(items[0].path, "h");
    EXPECT_EQ(items[0].album, "al");
    EXPECT_EQ(items[0].kind, 3);
    EXPECT_EQ(items[0].hq, "");
    EXPECT_EQ(items[1].path, "");
    EXPECT_EQ(items[2].title, east);
    EXPECT_EQ(items[2].side_text, east);
    EXPECT_EQ(items[2].album, east);
}

// `count` copies of `row`, each ended by a row break.
std::string rows_of(std::string_view row, size_t count) {
    std::string answer;
    for (size_t i = 0; i < count; ++i) answer.append(row).append("\r\n");
    return answer;
}

TEST(AnswerLimits, AnswersGiveNoMoreRowsThanTheirListsKeep) {
    struct Case {
        const char* what;
        size_t items;
        size_t limit;
    };
    const std::string many_fields = "a|t|h|al" + std::string(100'000, '|') + "x";
    const Case cases[] = {
        {"shortest search rows", map_search_answer(SearchSource::Kugou, rows_of("|||x", 3000)).size(),
         search_rows_max},
        {"shortest QQ rows", map_search_answer(SearchSource::QQMusic, rows_of("||x", 3000)).size(), search_rows_max},
        {"rows of many fields", map_search_answer(SearchSource::Kugou, rows_of(many_fields, 600)).size(),
         search_rows_max},
        {"shortest rising rows", map_rising_chart(rows_of("||||x", 3000)).size(), chart_rows_max},
        {"shortest new songs", map_new_songs(rows_of("|||||x", 3000), noon_of_12_december()).size(), chart_rows_max},
        {"hot words", hot_keywords_of(std::string(5000, '|')).size(), hot_keywords_max},
    };
    for (const Case& c : cases) EXPECT_EQ(c.items, c.limit) << c.what;
    const auto kept = map_search_answer(SearchSource::Kugou, rows_of(many_fields, 2));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].album, "al") << "a row's extra fields are stepped over";
}

}  // namespace

namespace {

TEST(PageForCommand, PreviousNextAndAsked) {
    struct Case {
        int32_t command, asked, current, page;
    };
    for (const Case& c : std::vector<Case>{
             {1, 0, 5, 4}, {1, 0, 1, 1}, {1, 0, 0, 1}, {2, 0, 9, 10}, {2, 0, 0, 1}, {3, 6, 9, 6}, {3, 2, 1, 2}}) {
        EXPECT_EQ(page_for_command(c.command, c.asked, c.current), c.page)
            << c.command << " " << c.asked << " " << c.current;
    }
}

}  // namespace
