// The online widgets reach the main window's handlers: a result row's play
// and add buttons store the song in the default list (play plays the stored
// row), a ranking word searches in the selected source, and a click on the
// playing row's title searches it. Through the window procedure, headless.
#include "online/online_song_list.h"
#include "online/page_bar.h"
#include "online/online_store.h"
#include "online/search.h"
#include "online/search_hooks.h"
#include "shell/main_panels.h"
#include "shell/main_widget_events.h"
#include "view_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class OnlineWiring : public ViewWorld {
protected:
    void SetUp() override {
        ViewWorld::SetUp();
        previous_hooks = online_hooks();
        OnlineHooks hooks = previous_hooks;
        // The catalogues answer nothing; the plays are recorded.
        hooks.catalogue = {};
        hooks.play_song = [this](const SongToPlay& song) {
            played.push_back(utf8(song.title) + " " + pair(song.group, song.row));
        };
        install_online_hooks(std::move(hooks));
    }
    void TearDown() override {
        search_results.clear();
        search_source = 0;
        search_keyword.clear();
        install_online_hooks(std::move(previous_hooks));
        ViewWorld::TearDown();
    }
    // Two catalogue results on the search page.
    void show_results() {
        main_panels[online_panel].visible(false);
        main_panels[search_panel].visible(true);
        search_results.clear();
        for (int32_t i = 1; i <= 2; ++i)
            search_results.add_item({.title = "online" + std::to_string(i),
                                     .artist = "singer",
                                     .path = "http://127.0.0.1/media/s" + std::to_string(i) + ".mp3",
                                     .kind = 5});
        search_results.refresh();
        platform::pump_pending();
    }
    // A press at (x, y) of `widget`, the pointer coming from `from_x` of the same line.
    void press_in(const Widget& widget, int32_t x, int32_t y, int32_t from_x) {
        const Rect r = widget.abs_rect();
        screen->advance_clock(1000);
        for (int32_t at : {from_x, x}) {
            screen->move_pointer(main_window.x() + r.x + at, main_window.y() + r.y + y);
            platform::pump_pending();
        }
        screen->press(platform::MouseButton::Left);
        screen->release(platform::MouseButton::Left);
        platform::pump_pending();
    }
    // Result `row`'s play button at x 259, its add button at x 289 (the row selected on the way).
    void press_in_row(int32_t row, int32_t x) { press_in(search_results, x, (row - 1) * 40 + 18, 100); }
    // A source tab (its own search goes to ViewWorld's record).
    void click_tab(int32_t tab) {
        main_panels[online_panel].visible(false);
        main_panels[search_panel].visible(true);
        press_in(main_widgets.source_tabs, 70 * tab + 40, 15, 70 * tab + 40);
        ASSERT_EQ(main_widgets.source_tabs.selected(), tab);
    }
    static int32_t default_group() {
        for (int32_t g = 1; g <= song_list.group_count(); ++g)
            if (song_list.group_name(g) == default_list_name) return g;
        return 0;
    }

    OnlineHooks previous_hooks;
    std::vector<std::string> played;
};

TEST_F(OnlineWiring, AResultsAddButtonStoresTheSongAndPlaysNothing) {
    show_results();
    const int32_t group = default_group();
    ASSERT_NE(group, 0);
    // The song lists are loaded: the add is made at once.
    press_in_row(2, 289);
    ASSERT_EQ(song_list.song_count(group), 4);
    EXPECT_EQ(utf8(song_list.song_text(group, "title", 4)), "online2");
    EXPECT_EQ(song_list.song_number(group, "lx", 4), 5);
    EXPECT_TRUE(played.empty());
    press_in_row(2, 289);  // held already: not stored twice
    EXPECT_EQ(song_list.song_count(group), 4);
}

TEST_F(OnlineWiring, AResultsPlayButtonStoresTheSongAndPlaysTheStoredRow) {
    show_results();
    const int32_t group = default_group();
    ASSERT_NE(group, 0);
    press_in_row(1, 259);
    EXPECT_EQ(played, (std::vector<std::string>{"online1 " + pair(group, 4)}));
    EXPECT_EQ(song_list.song_count(group), 4);
}

TEST_F(OnlineWiring, ARankingWordSearchesInTheSelectedSourceFromPageOne) {
    SearchRankStrip& strip = main_widgets.search_rank_strip;
    strip.add_keyword("first");
    strip.add_keyword("second");
    strip.refresh();
    click_tab(4);
    search_page_bar.current_page(3);
    platform::pump_pending();
    const RectF pill = strip.pill(2)->rect;
    const int32_t x = static_cast<int32_t>(pill.x + pill.w / 2);
    press_in(strip, x, static_cast<int32_t>(pill.y + pill.h / 2), x);
    EXPECT_EQ(search_keyword, "second");
    EXPECT_EQ(search_source, 4);
    EXPECT_EQ(search_page_bar.current_page(), 1);
    EXPECT_TRUE(main_panels[search_panel].visible());
}

TEST_F(OnlineWiring, ClicksOnThePlayingRowsTextsSearchTheirFieldAndFillTheSearchBox) {
    struct Case {
        SongListAction action;
        const char* keyword;
    };
    const Case cases[] = {{SongListAction::TitleClicked, "歌曲 2"},
                          {SongListAction::AlbumClicked, "album"},
                          {SongListAction::ArtistClicked, "歌手"}};
    click_tab(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        on_main_widget_event(0, song_list.handle(), NotifyCode::ItemAction, static_cast<int32_t>(c.action), 1, 2, 0, 0);
        EXPECT_EQ(utf8(search_keyword), c.keyword);
        EXPECT_EQ(search_source, 3);
        EXPECT_EQ(utf8(main_widgets.edit_boxes[1].text_ansi()), c.keyword);
    }
}

}  // namespace
