// The real player under Xvfb against the catalogue service's demo data: the
// online page's charts and ranking words, a search typed into the search
// box with its pages and its add button, and the right-hand area's faces
// (search results, now-playing view, online page) switched by the user.
#include "player_with_catalogue.h"

namespace {

// The fields of an answer's rows, in UTF-8.
std::vector<std::vector<std::string>> answer_rows(const std::string& answer) {
    std::vector<std::vector<std::string>> rows;
    const std::string text = platform::gb18030_to_utf8(answer);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> fields;
        const std::string row = text.substr(start, end - start);
        for (size_t from = 0, bar; from <= row.size(); from = bar + 1) {
            bar = row.find('|', from);
            if (bar == std::string::npos) bar = row.size();
            fields.push_back(row.substr(from, bar - from));
        }
        rows.push_back(fields);
        start = end + 2;
    }
    return rows;
}

std::string without_highlights(std::string text) {
    for (const std::string tag : {"<em>", "</em>"})
        for (size_t at; (at = text.find(tag)) != std::string::npos;) text.erase(at, tag.size());
    return text;
}

// "风", percent-encoded for a request of the test's own.
constexpr const char* wind = "%E9%A3%8E";

class OnlinePlayerOnXvfb : public PlayerWithCatalogue {
protected:
    // Every visible row of the result list (nine in 360 px) shows its texts.
    bool result_rows_shown() {
        const Screenshot shown = screenshot();
        for (int row = 1; row <= 9; ++row)
            if (text_pixels(capture(shown, result_row(row))) < 30) return false;
        return true;
    }
    // Whether page box `page` of the page bar is lit (filled black: the current page).
    bool page_box_lit(const Screenshot& shown, int page) {
        const RegionPixels inside = capture(shown, {page_box_x(page) - 6, page_bar_y - 2, 3, 4});
        return std::all_of(inside.pixels.begin(), inside.pixels.end(), [](uint32_t p) { return (p & 0xE0E0E0) == 0; });
    }
    bool only_page_lit(int page) {
        const Screenshot shown = screenshot();
        for (int box = 1; box <= 6; ++box)
            if (page_box_lit(shown, box) != (box == page)) return false;
        return true;
    }
};

}  // namespace

TEST_F(OnlinePlayerOnXvfb, AKeywordSearchShowsItsRowsThePageBarAsksForPageTwoAndAddStoresTheRow) {
    const std::string window = start_with_catalogue();
    ASSERT_FALSE(window.empty());
    park_pointer();
    const RegionPixels online = settled(result_rows);

    ASSERT_TRUE(search_for(window, "风", "sousou"))
        << "the search for the typed keyword was never asked: " << service->request_log();
    park_pointer();
    ASSERT_TRUE(wait_for([&] { return result_rows_shown() && difference(capture(result_rows), online) > 0.05; }))
        << "the result rows never showed";
    EXPECT_TRUE(only_page_lit(1));
    const RegionPixels first_page = settled(result_rows);

    ASSERT_TRUE(click_in(window, page_box_x(2), page_bar_y));
    EXPECT_TRUE(wait_for_request("sousou", "keyword=风&page=2"));
    park_pointer();
    EXPECT_TRUE(wait_for([&] { return result_rows_shown() && difference(capture(result_rows), first_page) > 0.02; }))
        << "the second page never replaced the first";
    EXPECT_TRUE(only_page_lit(2));

    // The first row of page 2: its add button stores it in the default list.
    const auto second_page = answer_rows(service->get(std::string("/sousou?keyword=") + wind + "&page=2").body);
    ASSERT_FALSE(second_page.empty());
    ASSERT_EQ(second_page[0].size(), 4u);
    ASSERT_TRUE(move_and_click(window, 400, 163, 309 + 289, 163));
    ASSERT_TRUE(wait_for([&] { return !stored_in_default_list().empty(); })) << "nothing was stored";
    const auto stored = stored_in_default_list();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].first, without_highlights(second_page[0][1]));
    EXPECT_EQ(stored[0].second, second_page[0][2]);  // the song hash
    EXPECT_EQ(count_requests("kgjx"), 0) << "an add plays nothing";
}

TEST_F(OnlinePlayerOnXvfb, TheOnlinePageShowsBothChartsAChartPlayStoresItsSongAndAPillSearchesItsWord) {
    const std::string window = start_with_catalogue();
    ASSERT_FALSE(window.empty());
    park_pointer();
    for (const auto& [route, parameters] : std::vector<std::pair<std::string, std::string>>{
             {"kgnew", "page=1"}, {"kg_somi", ""}, {"kg_bsp", "page=1"}, {"kg_sokeyword", ""}})
        EXPECT_EQ(count_requests(route, parameters), 1) << route;
    EXPECT_EQ(requests().size(), 4u);

    // The play picture of the first new song: stored and played.
    const auto new_songs_answer = answer_rows(service->get("/kgnew?page=1").body);
    ASSERT_FALSE(new_songs_answer.empty());
    ASSERT_TRUE(
        move_and_click(window, new_songs.x + 100, new_songs.y + 37, new_songs.x + new_songs.w - 32, new_songs.y + 37));
    ASSERT_TRUE(wait_for([&] { return !stored_in_default_list().empty(); })) << "nothing was stored";
    EXPECT_EQ(stored_in_default_list(),
              (std::vector<std::pair<std::string, std::string>>{{new_songs_answer[0][1], new_songs_answer[0][3]}}));
    EXPECT_TRUE(wait_for_request("kgjx", "hash=" + new_songs_answer[0][3])) << "the stored song was not played";

    // With the tab "酷狗" selected (as at start), the first pill searches its word on page 1.
    const auto words = answer_rows(service->get("/kg_somi").body);
    ASSERT_FALSE(words.empty());
    ASSERT_TRUE(click_in(window, pill_x(1), pill_y));
    EXPECT_TRUE(wait_for_request("sousou", "keyword=" + words[0][0] + "&page=1"));
}

TEST_F(OnlinePlayerOnXvfb, TabsPagesAPlayedResultAndTheFourthPillSwitchTheRightHandArea) {
    const std::string window = start_with_catalogue();
    ASSERT_FALSE(window.empty());
    park_pointer();
    const RegionPixels online = settled(right_page);

    ASSERT_TRUE(search_for(window, "风", "sousou"));
    ASSERT_TRUE(click_in(window, source_tab_x(4), source_tab_y));  // "QQ音乐"
    EXPECT_TRUE(wait_for_request("So_qqmusic", "keyword=风&page=1"));
    ASSERT_TRUE(click_in(window, next_box_x, page_bar_y));
    EXPECT_TRUE(wait_for_request("So_qqmusic", "keyword=风&page=2"));
    EXPECT_EQ(count_requests("So_qqmusic"), 2);
    park_pointer();
    const auto second_page = answer_rows(service->get(std::string("/So_qqmusic?keyword=") + wind + "&page=2").body);
    ASSERT_FALSE(second_page.empty());
    ASSERT_TRUE(wait_for([&] { return result_rows_shown(); }));
    const RegionPixels results = settled(right_page);

    // The first result's play button: its stream is asked for.
    ASSERT_TRUE(move_and_click(window, 400, 163, 309 + 259, 163));
    const std::string stream = second_page[0][2];
    const std::string media = stream.substr(stream.find("/media/") + 7);
    EXPECT_TRUE(wait_for([&] { return count_requests("media/") > 0; })) << "nothing played";
    EXPECT_NE(service->request_log().find(media), std::string::npos) << service->request_log();
    park_pointer();

    // The fourth pill shows the now-playing view, the back link the results again.
    const auto now_playing_shown = [&] {
        const RegionPixels shown = capture(right_page);
        return difference(shown, results) > 0.05 && difference(shown, online) > 0.05;
    };
    ASSERT_TRUE(click_in(window, fourth_pill_x, fourth_pill_y));
    EXPECT_TRUE(wait_for(now_playing_shown)) << "the now-playing view never showed";
    ASSERT_TRUE(click_in(window, back_link_x, back_link_y));
    park_pointer();
    EXPECT_TRUE(wait_for_look(results)) << "the back link did not bring the results back";

    // From the results the fourth pill shows the view again; a second press goes to the online page.
    ASSERT_TRUE(click_in(window, fourth_pill_x, fourth_pill_y));
    EXPECT_TRUE(wait_for(now_playing_shown));
    // 8 px aside: two presses in one place within half a second make a double click.
    ASSERT_TRUE(click_in(window, fourth_pill_x + 8, fourth_pill_y));
    park_pointer();
    EXPECT_TRUE(wait_for_look(online)) << "the fourth pill did not bring the online page back";
}

TEST_F(OnlinePlayerOnXvfb, WhileAChartSongIsLookedUpTheWindowAnswersAndSigtermEndsThePlayerAtOnce) {
    ASSERT_TRUE(service->add_fault("route=kgjx&delay_ms=60000"));
    const std::string window = start_with_catalogue();
    ASSERT_FALSE(window.empty());
    const pid_t player = started.back();
    park_pointer();
    ASSERT_TRUE(
        move_and_click(window, new_songs.x + 100, new_songs.y + 37, new_songs.x + new_songs.w - 32, new_songs.y + 37));
    ASSERT_TRUE(wait_for([&] { return !stored_in_default_list().empty(); })) << "nothing was stored";

    // kgjx answers only after a minute: a pill's search still goes out.
    const auto words = answer_rows(service->get("/kg_somi").body);
    ASSERT_FALSE(words.empty());
    ASSERT_TRUE(click_in(window, pill_x(1), pill_y));
    EXPECT_TRUE(wait_for([&] { return count_requests("sousou", "keyword=" + words[0][0] + "&page=1") >= 1; }, 20));

    const auto sent = std::chrono::steady_clock::now();
    kill(player, SIGTERM);
    EXPECT_EQ(exit_code(player), 0);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    RecordProperty("exit_ms", std::to_string(took.count()));
    EXPECT_LT(took, std::chrono::seconds(5));
}
