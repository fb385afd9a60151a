#include "online/search.h"

#include "library/song_list_view.h"
#include "online/page_bar.h"
#include "online/search_hooks.h"
#include "online_host.h"
#include "platform/code_page.h"
#include "platform/worker_thread.h"
#include "ui_queue.h"
#include "gb_text.h"

#include <algorithm>
#include <atomic>

namespace {

// One row per catalogue answer: the keyword and page in the title. "slow"
// waits at the gate first.
std::string answer_for(const std::string& keyword, int32_t page) {
    return "artist|" + keyword + "-" + std::to_string(page) + "|hash|album\r\n";
}

// The main window's hooks recorded and catalogue doubles answering through
// a posting UI queue.
struct FakeSearchWorld {
    void install() {
        ui.install();
        OnlineHooks hooks;
        hooks.catalogue.sousou = [this](const std::string& keyword, int32_t page) {
            const int now = ++in_flight;
            int most = most_in_flight.load();
            while (now > most && !most_in_flight.compare_exchange_weak(most, now)) {
            }
            if (keyword == "slow") gate.wait();
            ++calls;
            --in_flight;
            return keyword == "none" ? std::string() : answer_for(keyword, page);
        };
        hooks.catalogue.djkk_so = [](const std::string& keyword, int32_t) { return "id|" + keyword + "|al|ar"; };
        hooks.show_search_panel = [this](const std::string& keyword) { panel_keywords.push_back(keyword); };
        hooks.show_check_labels = [this](bool visible) { labels_visible = visible; };
        install_online_hooks(std::move(hooks));
    }
    void uninstall() {
        gate.release();
        install_online_hooks({});
        song_list.delete_all_groups();
        install_library_hooks({});
    }

    UiQueue ui;
    Gate gate;
    std::atomic<int> calls{0};
    std::atomic<int> in_flight{0};
    std::atomic<int> most_in_flight{0};
    std::vector<std::string> panel_keywords;
    std::optional<bool> labels_visible;
};

std::vector<std::string> titles() {
    std::vector<std::string> all;
    for (int32_t row = 1; row <= search_results.count(); ++row) all.push_back(search_results.item_text("title", row));
    return all;
}

// search_results and search_page_bar on the host window.
class SearchTest : public OnlineHost, public FakeSearchWorld {
protected:
    void SetUp() override {
        OnlineHost::SetUp();
        install();
        ASSERT_TRUE(search_results.create(window.handle(), Rect{10, 10, 640, 360}, true, false, 40, ""));
        ASSERT_TRUE(search_page_bar.create(window.handle(), Rect{10, 380, 640, 30}));
    }
    void TearDown() override {
        uninstall();
        search_results.release();
        search_page_bar.release();
        OnlineHost::TearDown();
    }
};

TEST_F(SearchTest, AnEmptyKeywordChangesNothing) {
    search_results.add_item({.title = "kept"});
    search_results.set_empty_text("before");
    search_page_bar.current_page(3);
    const int32_t searched = has_searched;
    search_songs("", SearchSource::Kugou, 1);
    EXPECT_EQ(search_results.count(), 1);
    EXPECT_EQ(search_results.empty_text(), "before");
    EXPECT_EQ(search_page_bar.current_page(), 3);
    EXPECT_TRUE(panel_keywords.empty());
    EXPECT_FALSE(labels_visible.has_value());
    EXPECT_EQ(has_searched, searched);
    EXPECT_EQ(ui.posted(), 0);
}

TEST_F(SearchTest, ACatalogueSearchShowsItsWaitingTextUntilTheAnswerThenTheRows) {
    search_results.add_item({.title = "old"});
    search_songs("slow", SearchSource::Kugou, 4);
    EXPECT_EQ(has_searched, 1);
    EXPECT_EQ(search_keyword, "slow");
    EXPECT_EQ(panel_keywords, std::vector<std::string>{"slow"});
    EXPECT_EQ(labels_visible, true);
    EXPECT_FALSE(search_page_bar.disabled());
    EXPECT_EQ(search_page_bar.current_page(), 4);
    EXPECT_EQ(search_results.count(), 0);
    EXPECT_EQ(search_results.empty_text(), searching_text);
    search_results.repaint();
    EXPECT_TRUE(drawn_in(search_results, 0, 185, 640, 20));  // the text band under the middle
    gate.release();
    ASSERT_TRUE(ui.pump_after_posts(1));
    EXPECT_EQ(titles(), std::vector<std::string>{"slow-4"});
    EXPECT_EQ(search_results.item_text("path", 1), "hash");
    EXPECT_EQ(search_results.item_int("lx", 1), 3);
}

TEST_F(SearchTest, AnEmptyAnswerShowsTheNoResultText) {
    search_songs("none", SearchSource::Kugou, 1);
    ASSERT_TRUE(ui.pump_after_posts(1));
    EXPECT_EQ(search_results.count(), 0);
    EXPECT_EQ(search_results.empty_text(), no_result_text);
}

TEST_F(SearchTest, TheLocalSearchRunsAtOnceHidesTheCheckLabelsAndDisablesTheBar) {
    const int32_t group = song_list.add_group("T");
    NewSong match;
    match.title = gb("東風");
    match.path = "/m/1.mp3";
    match.note = "n";
    song_list.add_song(group, match);
    NewSong other;
    other.title = "other";
    other.path = "/m/2.mp3";
    song_list.add_song(group, other);
    search_songs(gb("東"), SearchSource::Local, 2);
    EXPECT_EQ(labels_visible, false);
    EXPECT_TRUE(search_page_bar.disabled());
    ASSERT_EQ(search_results.count(), 1);
    EXPECT_EQ(search_results.item_text("title", 1), gb("東風"));
    EXPECT_EQ(search_results.item_int("fzid", 1), group);
    EXPECT_EQ(search_results.item_int("id", 1), 1);
    EXPECT_EQ(search_results.item(1)->local, 1);
    EXPECT_EQ(search_results.item_text("bz", 1), "n");
    EXPECT_EQ(ui.posted(), 0);

    search_songs("nothing", SearchSource::Local, 1);
    EXPECT_EQ(search_results.count(), 0);
    EXPECT_EQ(search_results.empty_text(), no_result_text);

    search_songs("k", SearchSource::DJkk, 1);
    EXPECT_EQ(labels_visible, true);
    EXPECT_FALSE(search_page_bar.disabled());
    ASSERT_TRUE(ui.pump_after_posts(1));
    EXPECT_EQ(titles(), std::vector<std::string>{"k"});
}

// The widgets uncreated: only the threads' hand-over is under test (the
// text engine's own font threads are not instrumented).
class ThreadedSearch : public ::testing::Test, public FakeSearchWorld {
protected:
    void SetUp() override { install(); }
    void TearDown() override {
        uninstall();
        search_results.clear();
    }
};

// Every search worker has ended; then the UI thread runs what they posted.
void finish_workers(UiQueue& ui) {
    ASSERT_TRUE(platform::wait_for_detached_threads(std::chrono::seconds(60)));
    ui.pump();
}

TEST_F(ThreadedSearch, ANewerSearchDropsTheRowsOfAnOlderOne) {
    search_songs("slow", SearchSource::Kugou, 1);  // A blocks
    ASSERT_TRUE(gate.wait_for_waiters(1));
    search_songs("fast", SearchSource::Kugou, 1);  // B waits for A
    gate.release();                                // A answers first, unread
    ASSERT_TRUE(ui.pump_after_posts(1));
    finish_workers(ui);
    EXPECT_EQ(ui.posted(), 1);
    EXPECT_EQ(titles(), std::vector<std::string>{"fast-1"});
    // A local search supersedes a catalogue one as well.
    search_songs("slow2", SearchSource::Kugou, 1);
    search_songs("nothing", SearchSource::Local, 1);
    finish_workers(ui);
    EXPECT_EQ(search_results.count(), 0);
    EXPECT_EQ(search_results.empty_text(), no_result_text);
}

TEST_F(ThreadedSearch, QuickPagePressesRunOneSearchAtATimeAndSkipThoseInBetween) {
    search_songs("slow", SearchSource::Kugou, 1);
    ASSERT_TRUE(gate.wait_for_waiters(1));
    for (int32_t page = 2; page <= 4; ++page) search_songs("slow", SearchSource::Kugou, page);
    gate.release();
    finish_workers(ui);
    EXPECT_EQ(most_in_flight.load(), 1);
    EXPECT_EQ(calls.load(), 2) << "pages 2 and 3 never reach the catalogue";
    EXPECT_EQ(ui.posted(), 1) << "page 1's answer is neither mapped nor shown";
    EXPECT_EQ(titles(), std::vector<std::string>{"slow-4"});
}

TEST_F(ThreadedSearch, QuickSearchesEndWithTheLastOnesRowsOnly) {
    constexpr int searches = 100;
    int catalogue_searches = 0;
    for (int i = 1; i <= searches; ++i) {
        const bool local = i % 7 == 0;
        search_songs("k" + std::to_string(i), local ? SearchSource::Local : SearchSource::Kugou, i);
        catalogue_searches += local ? 0 : 1;
        if (i % 10 == 0) ui.pump();
    }
    finish_workers(ui);
    EXPECT_EQ(titles(), std::vector<std::string>{"k100-100"});
    EXPECT_GE(calls.load(), 1);
    EXPECT_LE(calls.load(), catalogue_searches);
    EXPECT_EQ(most_in_flight.load(), 1);
}

}  // namespace
