// Searches and the online page's loaders against the catalogue service on
// 127.0.0.1, through the stand-in catalogue library: real answers, slow
// ones, failures and hostile bodies (from the service's data file, since
// the control route refuses long values) give the documented result.
#include "companion/catalogue_service_fixture.h"
#include "library/song_list_database.h"
#include "online/chart_list.h"
#include "online/chart_loaders.h"
#include "online/hot_keywords.h"
#include "online/online_panel.h"
#include "online/page_bar.h"
#include "online/search.h"
#include "online/search_hooks.h"
#include "online/search_rank_strip.h"
#include "online_host.h"
#include "online_page_reset.h"
#include "platform/code_page.h"
#include "shell/companion_folder.h"
#include "ui_queue.h"
#include "gb_text.h"

#include <fstream>

namespace {

std::string hex_of(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string fault(std::string_view route, std::string_view keyword, std::string_view effect) {
    std::string rule = "{\"route\": \"" + std::string(route) + "\"";
    if (!keyword.empty()) rule += ", \"keyword\": \"" + std::string(keyword) + "\"";
    return rule + ", " + std::string(effect) + "}";
}

std::string body(std::string_view bytes) { return "\"body_hex\": \"" + hex_of(bytes) + "\""; }

// Two songs and the hostile answers, as the service's data file.
std::string hostile_catalogue() {
    const std::vector<std::string> faults = {
        fault("sousou", "slow", "\"delay_ms\": 5000"),
        fault("sousou", "fail", "\"status\": 500"),
        fault("sousou", "cut", "\"cut_after\": 20"),
        fault("sousou", "nul", body(std::string("art|ti\0tle|h|al\r\nart|title|h|al\r\n", 34))),
        fault("sousou", "cr", body("art|ti\rtle|h|al\r\n\r\n|||\r\n")),
        fault("sousou", "markup", body("<span foreground='red'>a</span>|<b>t</b><em>x</em>|h|<i>al\r\n")),
        fault("sousou", "big", "\"rows\": 130000"),
        fault("kg_somi", "", body("w1|" + std::string(1'000'000, 'W') + "||<b>w4" + std::string(5000, '|'))),
        fault("kg_sokeyword", "", body("Moon" + std::string(5000, '|'))),
        fault("kg_bsp", "", "\"rows\": 100000"),
        fault("kgnew", "", "\"status\": 500"),
    };
    std::string rules;
    for (const std::string& f : faults) rules += (rules.empty() ? "" : ",\n") + f;
    return R"({"page_size": 10, "hot_keywords": ["Moon"], "ranking_keywords": ["a"],
  "songs": [
    {"id": "s01", "title": "東街", "artist": "林", "album": "東"},
    {"id": "s02", "title": "風", "artist": "東", "album": "x", "released": "2026-12-12 08:00:00", "rising": "up"}
  ],
  "faults": [)" +
           rules + "]}";
}

class CatalogueAnswers : public OnlineHost {
protected:
    void SetUp() override {
        OnlineHost::SetUp();
        ASSERT_NE(service.port(), 0);
        // Time enough for the 10 MB answers on a loaded machine under a sanitizer.
        std::ofstream(folder.path() / "lib/VidazAvavizi.ini")
            << "[Service]\r\nBaseUrl=" << service.base_url() << "\r\nTimeoutMs=600000\r\n";
        ui.install();
        ASSERT_TRUE(search_results.create(window.handle(), Rect{10, 10, 640, 200}, true, false, 40, ""));
        ASSERT_TRUE(search_page_bar.create(window.handle(), Rect{10, 215, 640, 30}));
        ASSERT_TRUE(strip.create(window.handle(), Rect{10, 400, 310, 30}));
        OnlineHooks hooks;  // the companion loader's catalogue
        hooks.rank_strip = [this] { return &strip; };
        install_online_hooks(std::move(hooks));
    }
    void TearDown() override {
        ui.pump_after_posts(posts);
        reset_online_page();
        strip.release();
        install_library_hooks({});
        OnlineHost::TearDown();
    }
    // Searches and waits for the answer.
    void search(std::string_view keyword) {
        search_songs(keyword, SearchSource::Kugou, 1);
        ASSERT_TRUE(ui.pump_after_posts(++posts));
    }

    catalogue_test::CatalogueService service{
        {.data_json = hostile_catalogue(), .lifetime_seconds = 900, .extra_arguments = {"--io-timeout-ms", "600000"}}};
    CompanionFolder folder{built_program_folder(), {{"lib/VidazAvavizi.so", "lib/VidazAvavizi.so"}}};
    UiQueue ui;
    int posts = 0;
    SearchRankStrip strip;
};

TEST_F(CatalogueAnswers, APageOfEastComesThroughWhole) {
    search(gb("東"));
    const auto served = service.get("/sousou?keyword=%E6%9D%B1&page=1").body;
    const auto expected = map_search_answer(SearchSource::Kugou, served);
    ASSERT_EQ(search_results.count(), 2);
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(search_results.item_text("title", 1), expected[0].title);
    EXPECT_EQ(search_results.item_text("title", 1), gb("東街"));
    EXPECT_EQ(search_results.item_text("gs", 2), gb("東"));
    EXPECT_EQ(search_results.item_text("path", 2), expected[1].path);
}

TEST_F(CatalogueAnswers, ASlowAnswerLeavesTheUiHandlingInput) {
    search_songs("slow", SearchSource::Kugou, 1);  // answers after 5 s
    ++posts;
    EXPECT_EQ(search_results.empty_text(), searching_text);
    press_at(search_page_bar, 100, 15);  // the window procedure runs meanwhile
    EXPECT_EQ(ui.posted(), 0);
    ASSERT_TRUE(ui.pump_after_posts(posts));
    EXPECT_EQ(search_results.empty_text(), no_result_text);
}

TEST_F(CatalogueAnswers, FailuresAndHostileBodiesGiveTheDocumentedResult) {
    struct Case {
        const char* keyword;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {"fail", {}},               // status 500: no result
        {"cut", {}},                // cut short: no result
        {"nul", {}},                // the answer ends at its first NUL
        {"cr", {"ti\rtle"}},        // a CR stays in its field; "|||" has three fields only
        {"markup", {"<b>t</b>x"}},  // markup is text; the highlight tags go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        search(c.keyword);
        std::vector<std::string> titles;
        for (int32_t row = 1; row <= search_results.count(); ++row)
            titles.push_back(search_results.item_text("title", row));
        EXPECT_EQ(titles, c.titles);
        if (c.titles.empty()) {
            EXPECT_EQ(search_results.empty_text(), no_result_text);
        }
        search_results.repaint();
    }
    search("big");
    EXPECT_EQ(search_results.count(), static_cast<int32_t>(search_rows_max));
    search_results.repaint();
}

TEST_F(CatalogueAnswers, TheLoadersTakeFailuresAndHostileAnswers) {
    mark_widget_set_built();
    build_online_panel(1010, window.handle());
    posts += 2;
    ASSERT_TRUE(ui.pump_after_posts(posts));
    EXPECT_EQ(chart_lists[2].count(), 0);  // kgnew answered 500: the header only
    EXPECT_EQ(chart_lists[1].count(), static_cast<int32_t>(chart_rows_max));
    ASSERT_EQ(strip.count(), static_cast<int32_t>(SearchRankStrip::max_pills));
    EXPECT_EQ(strip.keyword(2).size(), 1'000'000u);
    EXPECT_EQ(strip.keyword(3), "");
    EXPECT_EQ(strip.keyword(4), "<b>w4");
    EXPECT_EQ(strip.keyword(5), "");
    ASSERT_EQ(hot_keywords.size(), hot_keywords_max);
    EXPECT_EQ(hot_keywords[0], "Moon");
    chart_lists[1].repaint();
    strip.repaint();
    const std::string log = service.request_log();
    for (const char* route : {"kgnew", "kg_somi", "kg_bsp", "kg_sokeyword"}) {
        size_t count = 0;
        for (size_t at = log.find(std::string(route) + "\t"); at != std::string::npos;
             at = log.find(std::string(route) + "\t", at + 1))
            if (at == 0 || log[at - 1] == '\n') ++count;
        EXPECT_EQ(count, 1u) << route << "\n" << log.substr(0, 400);
    }
}

}  // namespace
