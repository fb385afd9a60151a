#include "online/online_panel.h"

#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "online/chart_list.h"
#include "online/chart_loaders.h"
#include "online/hot_keywords.h"
#include "online/online_store.h"
#include "online/page_bar.h"
#include "online/search.h"
#include "online/search_hooks.h"
#include "online/search_rank_strip.h"
#include "library/song_list_file_scope.h"
#include "online_host.h"
#include "online_page_reset.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "temp_folder.h"
#include "platform/worker_thread.h"
#include "ui_queue.h"

#include <mutex>

namespace {

const std::string east = "\x96\x7C";

// The online panel on the host window with the ranking strip, the result
// list and the page bar beside it; a fake catalogue that logs its calls; a
// recording play_song; a fresh song-list file.
class OnlinePanel : public OnlineHost {
protected:
    void SetUp() override {
        OnlineHost::SetUp();
        file.open();
        ui.install();
        ASSERT_TRUE(strip.create(window.handle(), Rect{10, 260, 310, 30}));
        ASSERT_TRUE(search_results.create(window.handle(), Rect{10, 300, 640, 100}, true, false, 40, ""));
        ASSERT_TRUE(search_page_bar.create(window.handle(), Rect{10, 405, 640, 30}));
        OnlineHooks hooks;
        // The answer as set when the loader asks.
        auto logged = [this](std::string name, std::string Answers::*answer) {
            return [this, name, answer](auto&&...) {
                std::lock_guard lock(log_mutex);
                log.push_back(name);
                return answers.*answer;
            };
        };
        hooks.catalogue.kgnew = logged("kgnew", &Answers::kgnew);
        hooks.catalogue.kg_somi = logged("kg_somi", &Answers::kg_somi);
        hooks.catalogue.kg_bsp = logged("kg_bsp", &Answers::kg_bsp);
        hooks.catalogue.kg_sokeyword = logged("kg_sokeyword", &Answers::kg_sokeyword);
        for (auto* search :
             {&hooks.catalogue.sousou, &hooks.catalogue.djkk_so, &hooks.catalogue.So_qqmusic, &hooks.catalogue.kuwo_so})
            *search = [](const std::string&, int32_t) { return std::string(); };
        hooks.rank_strip = [this] { return &strip; };
        hooks.search_box_text = [this] { return box; };
        hooks.set_search_box_text = [this](const std::string& text) { box = text; };
        hooks.selected_source_tab = [this] { return tab; };
        hooks.show_search_panel = [this](const std::string& keyword) { searched.push_back(keyword); };
        hooks.play_song = [this](const SongToPlay& song) { played.push_back(song); };
        install_online_hooks(std::move(hooks));
    }
    void TearDown() override {
        ui.pump_after_posts(expected_posts);
        platform::wait_for_detached_threads(std::chrono::seconds(60));  // searches a test started
        ui.pump();
        reset_online_page();
        strip.release();
        file.close();
        OnlineHost::TearDown();
    }
    // Builds the panel and waits for both loaders' closures.
    void build_and_load() {
        build_online_panel(1010, window.handle());
        expected_posts += 2;
        ASSERT_TRUE(ui.pump_after_posts(expected_posts));
    }
    std::vector<std::string> words() {
        std::vector<std::string> all;
        for (int32_t i = 1; i <= strip.count(); ++i) all.push_back(strip.keyword(i));
        return all;
    }

    struct Answers {
        std::string kgnew = "a1|t1|hq|h1|al|2026-12-10 08:00:00\r\na2|t2|hq|h2|al|bad\r\nshort|row\r\n";
        std::string kg_somi = "w1||w3|";
        std::string kg_bsp = "r1|rt1|side|rh1|ral\r\n" + east + "|" + east + "|" + east + "|" + east + "|" + east;
        std::string kg_sokeyword = "hot";
    };
    Answers answers;
    SongListFileScope file;
    UiQueue ui;
    int expected_posts = 0;
    SearchRankStrip strip;
    std::mutex log_mutex;
    std::vector<std::string> log;
    std::string box;
    int32_t tab = 1;
    std::vector<std::string> searched;
    std::vector<SongToPlay> played;
};

TEST_F(OnlinePanel, ResultsThatComeBeforeTheWidgetSetAreHeldThenShownInOrder) {
    build_and_load();
    EXPECT_EQ(chart_lists[1].x(), 360);
    EXPECT_EQ(chart_lists[2].x(), 5);
    EXPECT_EQ(chart_lists[2].count(), 0);  // held
    EXPECT_EQ(strip.count(), 0);
    mark_widget_set_built();
    ASSERT_EQ(chart_lists[2].count(), 2);
    EXPECT_EQ(chart_lists[2].item_text("title", 1), "t1");
    EXPECT_NE(chart_lists[2].item(1)->side_text, "");
    EXPECT_EQ(chart_lists[2].item(2)->side_text, "");
    ASSERT_EQ(chart_lists[1].count(), 2);
    EXPECT_EQ(chart_lists[1].item_text("path", 1), "rh1");
    EXPECT_EQ(chart_lists[1].item_text("title", 2), east);
    EXPECT_EQ(words(), (std::vector<std::string>{"w1", "", "w3"}));
    EXPECT_EQ(hot_keywords, std::vector<std::string>{"hot"});
    EXPECT_EQ(box, "hot");
    EXPECT_GT(chart_lists[1].item(1)->row_rect.h, 0);  // laid out
}

TEST_F(OnlinePanel, TheRankingLoaderAsksItsRoutinesInOrderAndEachLoaderOnce) {
    mark_widget_set_built();
    build_and_load();
    std::vector<std::string> ranking;
    for (const std::string& call : log)
        if (call != "kgnew") ranking.push_back(call);
    EXPECT_EQ(ranking, (std::vector<std::string>{"kg_somi", "kg_bsp", "kg_sokeyword"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "kgnew"), 1);
}

TEST_F(OnlinePanel, EmptyAnswersLeaveHeadersTheStripsTextAndTheSearchBox) {
    answers = {"", "", "", ""};
    box = "typed";
    mark_widget_set_built();
    build_and_load();
    EXPECT_EQ(chart_lists[1].count(), 0);
    EXPECT_EQ(chart_lists[2].count(), 0);
    EXPECT_EQ(strip.count(), 0);
    EXPECT_EQ(box, "typed");
    EXPECT_TRUE(hot_keywords.empty());
}

TEST_F(OnlinePanel, TheLoadersWordDoesNotReplaceTextTypedMeanwhile) {
    build_online_panel(1010, window.handle());
    expected_posts += 2;
    box = "typed";  // before the results are shown
    ASSERT_TRUE(ui.pump_after_posts(expected_posts));
    mark_widget_set_built();
    EXPECT_EQ(box, "typed");
    EXPECT_EQ(hot_keywords, std::vector<std::string>{"hot"});
}

TEST_F(OnlinePanel, AChartPlayStoresANewSongAndPlaysTheStoredRow) {
    song_list.mark_loaded();
    mark_widget_set_built();
    build_and_load();
    on_online_panel_event(0, chart_lists[1].handle(), NotifyCode::ItemAction, 1, 1, 0, 0, 0);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].title, "rt1");
    EXPECT_EQ(played[0].singer, "r1");
    EXPECT_EQ(played[0].path, "rh1");
    EXPECT_EQ(played[0].album, "ral");
    EXPECT_EQ(played[0].kind, 3);
    EXPECT_EQ(played[0].group, song_list.find_group(default_list_name));
    EXPECT_EQ(played[0].row, 1);
    EXPECT_EQ(song_list.song_count(played[0].group), 1);
    // The same hash again plays the stored row; new-song rows play as well.
    on_online_panel_event(0, chart_lists[1].handle(), NotifyCode::ItemAction, 1, 1, 0, 0, 0);
    on_online_panel_event(0, chart_lists[2].handle(), NotifyCode::ItemAction, 1, 2, 0, 0, 0);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[1].row, 1);
    EXPECT_EQ(played[2].path, "h2");
    EXPECT_EQ(played[2].row, 2);
    EXPECT_EQ(song_list.song_count(played[0].group), 2);
    // Double clicks, other actions, row 0 and rows past the end do nothing.
    on_online_panel_event(0, chart_lists[1].handle(), NotifyCode::ItemAction, 2, 1, 0, 0, 0);
    on_online_panel_event(0, chart_lists[1].handle(), NotifyCode::ItemAction, 1, 0, 0, 0, 0);
    on_online_panel_event(0, chart_lists[1].handle(), NotifyCode::ItemAction, 1, 9, 0, 0, 0);
    on_online_panel_event(0, chart_lists[1].handle(), NotifyCode::LeftDoubleClick, 1, 1, 0, 0, 0);
    EXPECT_EQ(played.size(), 3u);
}

TEST_F(OnlinePanel, APressOnAChartRowsPlayPictureThroughTheWindowPlaysIt) {
    song_list.mark_loaded();
    mark_widget_set_built();
    build_and_load();
    press_at(chart_lists[1], 298, 27 + 2 * 27 + 10);  // row 3 is past the end
    press_at(chart_lists[1], 100, 37);                // the title
    EXPECT_TRUE(played.empty());
    press_at(chart_lists[1], 298, 27 + 27 + 10);  // row 2's play picture
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].title, east);
}

TEST_F(OnlinePanel, AFailedStorePlaysNothing) {
    song_list.mark_loaded();
    mark_widget_set_built();
    build_and_load();
    on_online_panel_event(0, chart_lists[1].handle(), NotifyCode::ItemAction, 1, 1, 0, 0, 0);
    ASSERT_TRUE(music_db.drop_table(song_list.group_table(song_list.find_group(default_list_name))));
    on_online_panel_event(0, chart_lists[1].handle(), NotifyCode::ItemAction, 1, 2, 0, 0, 0);
    EXPECT_EQ(played.size(), 1u);
}

// A fresh process (ctest runs each test alone) has not loaded its song lists.
TEST_F(OnlinePanel, AChartPlayBeforeTheSongListsAreLoadedIsCarriedOutOnceTheyAre) {
    if (song_list.loaded()) GTEST_SKIP() << "song_list was loaded by an earlier test of this process";
    mark_widget_set_built();
    build_and_load();
    on_online_panel_event(0, chart_lists[1].handle(), NotifyCode::ItemAction, 1, 1, 0, 0, 0);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(song_list.group_count(), 0);
    song_list.mark_loaded();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].path, "rh1");
}

TEST_F(OnlinePanel, AWordPressSearchesItInTheSelectedSourceFromPageOne) {
    mark_widget_set_built();
    build_and_load();
    search_page_bar.current_page(5);
    for (tab = 1; tab <= 5; ++tab) {
        SCOPED_TRACE(tab);
        on_online_panel_event(0, strip.handle(), NotifyCode::KeywordClicked, 3, 0, 0, 0, 0);
        EXPECT_EQ(searched.back(), "w3");
        EXPECT_EQ(search_page_bar.current_page(), 1);
        EXPECT_EQ(search_page_bar.disabled(), tab == 2);
    }
    // An empty word searches nothing; index 0 and presses elsewhere do nothing.
    on_online_panel_event(0, strip.handle(), NotifyCode::KeywordClicked, 2, 0, 0, 0, 0);
    on_online_panel_event(0, strip.handle(), NotifyCode::KeywordClicked, 0, 0, 0, 0, 0);
    on_online_panel_event(0, chart_lists[1].handle(), NotifyCode::KeywordClicked, 1, 0, 0, 0, 0);
    EXPECT_EQ(searched.size(), 5u);
}

}  // namespace
