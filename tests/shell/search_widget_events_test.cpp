// The search page's, the bottom bar's and the now-playing view's events: the
// routing and the paging as tables, then the labels, the transport, locating,
// the menus' marks, the source tabs and the user window through the window
// procedure.
#include "shell/search_widget_events.h"

#include "library/app_info.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "online/online_song_list.h"
#include "online/online_store.h"
#include "online/page_bar.h"
#include "online/search.h"
#include "platform/file_io.h"
#include "playback/test_tones.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"
#include "shell/nav_tabs.h"
#include "view_world.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using A = SearchWidgetAction;
using C = NotifyCode;

TEST(SearchWidgetRouting, EachCodeComparesItsOwnWidgets) {
    SearchWidgetHandles h;
    h.select_all = 11;
    h.add_to_list = 12;
    for (int i = 1; i <= 7; ++i) h.picture_buttons[i] = 20 + i;
    h.cord_picture = 31;
    h.user_picture = 32;
    h.lyric_view = 33;
    h.source_tabs = 34;
    h.page_bar = 35;
    struct Case {
        Handle widget;
        NotifyCode code;
        SearchWidgetAction action;
    };
    const Case cases[] = {
        {11, C::Click, A::SelectAll},         {12, C::Click, A::AddCheckedToList}, {21, C::Click, A::PlayModeMenu},
        {22, C::Click, A::LocatePlayingSong}, {23, C::Click, A::None},             {24, C::Click, A::None},
        {25, C::Click, A::Previous},          {26, C::Click, A::PlayPause},        {27, C::Click, A::Next},
        {31, C::Click, A::FullHeightLyric},   {32, C::Click, A::UserWindow},       {33, C::Click, A::None},
        {33, C::RightClick, A::AlbumLyricMenu}, {11, C::RightClick, A::None},      {34, C::TabClicked, A::SourceTabClicked},
        {35, C::TabClicked, A::None},         {35, C::PageCommand, A::PageCommand}, {34, C::PageCommand, A::None},
        {26, C::LeftUp, A::None},             {0, C::Click, A::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.widget << " code " << static_cast<int>(c.code));
        EXPECT_EQ(route_search_widget_event(h, c.widget, c.code), c.action);
    }
    EXPECT_EQ(route_search_widget_event(SearchWidgetHandles{}, 0, C::Click), A::None);  // nothing built matches nothing
}

TEST(SearchWidgetPaging, CommandsGivePagesOnTheSourceOfTheResultsOnly) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    constexpr int32_t kugou = 1, local = 2, qq = 4;
    struct Case {
        const char* name;
        PagingState state;
        int32_t command, page;
        std::optional<int32_t> wanted;
    };
    const Case cases[] = {
        {"previous at 1 asks for 1 again", {qq, qq, 1}, 1, 0, 1},
        {"previous at 3", {qq, qq, 3}, 1, 0, 2},
        {"next at 3", {qq, qq, 3}, 2, 0, 4},
        {"next stops at the largest page", {qq, qq, top}, 2, 0, top},
        {"page a2", {kugou, kugou, 3}, 3, 7, 7},
        {"page 0 is no page", {kugou, kugou, 3}, 3, 0, std::nullopt},
        {"unknown command", {kugou, kugou, 3}, 9, 0, std::nullopt},
        {"local tab, previous", {local, local, 3}, 1, 0, std::nullopt},
        {"local tab, next", {local, local, 3}, 2, 0, std::nullopt},
        {"local tab, page", {local, local, 3}, 3, 2, std::nullopt},
        {"another tab than the results'", {qq, kugou, 3}, 2, 0, std::nullopt},
        {"before any search", {kugou, 0, 0}, 2, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(page_to_search(c.state, c.command, c.page), c.wanted);
    }
}

TEST(SearchWidgetMarks, PlayModesAndAlbumModes) {
    for (int32_t mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        const std::array<bool, 6> marks = play_mode_marks(mode);
        for (int32_t item = 1; item <= 5; ++item) EXPECT_EQ(marks[item], item == mode);
        EXPECT_FALSE(marks[0]);
    }
    EXPECT_EQ(album_menu_marks(0), (std::array<bool, 2>{true, false}));
    EXPECT_EQ(album_menu_marks(1), (std::array<bool, 2>{false, true}));
    EXPECT_EQ(album_menu_marks(2), std::nullopt);
    EXPECT_EQ(album_menu_marks(-1), std::nullopt);
}

class SearchWidgetEvents : public ViewWorld {
protected:
    void TearDown() override {
        search_results.clear();
        search_source = 0;
        search_keyword.clear();
        ViewWorld::TearDown();
    }
    // Shows the search page with `n` catalogue results, as a search does.
    void show_results(int32_t n) {
        main_panels[online_panel].visible(false);
        main_panels[search_panel].visible(true);
        search_results.clear();
        for (int32_t i = 1; i <= n; ++i)
            search_results.add_item({.title = "song" + std::to_string(i), .artist = "singer",
                                     .path = "key" + std::to_string(i), .kind = 3});
        search_results.refresh();
        main_widgets.labels[5].visible(true);
        main_widgets.labels[6].visible(true);
        platform::pump_pending();
    }
    int32_t checked_count() {
        int32_t n = 0;
        for (int32_t row = 1; row <= search_results.count(); ++row) n += search_results.item(row)->checked != 0;
        return n;
    }
    void page(int32_t command, int32_t page = 0) {
        on_search_widget_event(0, search_page_bar.handle(), C::PageCommand, command, page, 0, 0, 0);
    }
    // A click on the tab, as the user makes it: it searches the box's text.
    void click_tab(int32_t tab) {
        main_panels[online_panel].visible(false);
        main_panels[search_panel].visible(true);
        const Rect r = main_widgets.source_tabs.abs_rect();
        screen->advance_clock(1000);
        screen->move_pointer(main_window.x() + r.x + 70 * tab + 40, main_window.y() + r.y + 15);
        platform::pump_pending();
        screen->press(platform::MouseButton::Left);
        screen->release(platform::MouseButton::Left);
        platform::pump_pending();
        ASSERT_EQ(main_widgets.source_tabs.selected(), tab);
    }
};

TEST_F(SearchWidgetEvents, SelectAllAlternatesTickingAndClearingStartingWithTicking) {
    show_results(4);
    main_widgets.labels[5].option(0);
    const int32_t expected[] = {4, 0, 4, 0};
    for (int32_t n : expected) {
        click(main_widgets.labels[5]);
        EXPECT_EQ(checked_count(), n);
    }
}

TEST_F(SearchWidgetEvents, AddToListStoresTheCheckedResultsInTheDefaultList) {
    connect_search_results_store();
    show_results(3);
    search_results.check_item(1);
    search_results.check_item(3);
    click(main_widgets.labels[6]);
    ASSERT_TRUE(serve_until([] {
        for (int32_t g = 1; g <= song_list.group_count(); ++g)
            if (song_list.group_name(g) == default_list_name) return song_list.song_count(g) == 5;
        return false;
    }));
    search_results.on_add_checked = nullptr;
}

TEST_F(SearchWidgetEvents, TransportButtonsActOnlyWithAChannel) {
    enum class Channel { None, Playing, Paused, Freed };
    struct Case {
        Channel channel;
        std::vector<std::string> calls;  // previous, play/pause, next
    };
    const Case cases[] = {
        {Channel::None, {}},
        {Channel::Playing, {"previous", "play/pause", "next"}},
        {Channel::Paused, {"previous", "play/pause", "next"}},
        {Channel::Freed, {"previous", "play/pause", "next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        player_state.channel = 0;
        if (c.channel != Channel::None) {
            const auto channel = audio_engine.open_stream({}, silent_wav(5));
            ASSERT_NE(channel, 0u);
            audio_engine.play(channel);
            if (c.channel == Channel::Paused) audio_engine.pause(channel);
            if (c.channel == Channel::Freed) audio_engine.free_stream(channel);
            player_state.channel = static_cast<int32_t>(channel);
        }
        calls.clear();
        for (int32_t button : {5, 6, 7}) click(main_widgets.picture_buttons[button]);
        EXPECT_EQ(calls, c.calls);
        if (c.channel != Channel::None && c.channel != Channel::Freed)
            audio_engine.free_stream(static_cast<AudioEngine::Channel>(player_state.channel));
    }
    player_state.channel = 0;
}

TEST_F(SearchWidgetEvents, LocateMarksTabOneAndScrollsToThePlayingRowLeavingThePages) {
    main_panels[song_list_panel].visible(false);
    main_panels[7].visible(true);
    select_nav_tab(3);
    player_state.list_id = 2;
    player_state.row = 2;
    click(main_widgets.picture_buttons[2]);
    for (int32_t n = 1; n <= 5; ++n) EXPECT_EQ(main_widgets.nav_buttons[n].selected(), n == 1 ? 1 : 0) << n;
    EXPECT_EQ(song_list.expanded_group(), 2);
    EXPECT_FALSE(main_panels[song_list_panel].visible());
    EXPECT_TRUE(main_panels[7].visible());
}

TEST_F(SearchWidgetEvents, PlayModeButtonMarksOneItemAndOpensTheMenuAtTheCursor) {
    player_state.play_mode = 3;
    click(main_widgets.picture_buttons[1]);
    PopupMenu& menu = popup_menu(PopupMenuId::PlayMode);
    EXPECT_TRUE(screen->shown_on_screen(static_cast<platform::WindowId>(menu.window_hwnd())));
    const auto rect = screen->native_rect(static_cast<platform::WindowId>(menu.window_hwnd()));
    const Rect button = main_widgets.picture_buttons[1].abs_rect();
    EXPECT_LE(std::abs(rect.x - (main_window.x() + button.x + button.w / 2)), menu.menu_width() + 10);
    menu.hide();
}

TEST_F(SearchWidgetEvents, TabClicksSearchTheBoxTextOnPageOne) {
    struct Case {
        int32_t tab;
        const char* box;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, "风", {"search 风 1 1"}}, {2, "风", {"search 风 2 1"}}, {3, "风", {"search 风 3 1"}},
        {4, "风", {"search 风 4 1"}}, {5, "风", {"search 风 5 1"}}, {4, "", {"search  4 1"}},  // search_songs ignores it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        main_widgets.edit_boxes[1].set_text(platform::utf8_to_gb18030(c.box));
        calls.clear();
        click_tab(c.tab);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(SearchWidgetEvents, PagingSearchesTheKeywordOfTheResultsOnScreen) {
    search_keyword = platform::utf8_to_gb18030("风");
    search_source = 4;
    search_page_bar.current_page(3);
    main_widgets.edit_boxes[1].set_text(platform::utf8_to_gb18030("typed"));
    click_tab(4);
    calls.clear();
    page(1);
    page(2);
    page(3, 6);
    EXPECT_EQ(calls, (std::vector<std::string>{"search 风 4 2", "search 风 4 4", "search 风 4 6"}));
    // Another tab (its click searched nothing here) or the local one: no paging.
    for (int32_t tab : {1, 2}) {
        click_tab(tab);
        calls.clear();
        page(2);
        EXPECT_TRUE(calls.empty()) << tab;
    }
}

TEST_F(SearchWidgetEvents, UserPictureOpensTheUserWindowBesideTheMainWindow) {
    main_window.move_resize(40, 30);
    app_info.skin_path = "skin.skn";
    app_info.background_colour = 1234;
    click(main_widgets.pictures[1]);
    EXPECT_EQ(calls, (std::vector<std::string>{"MyUserio " + folder.path().string() + " " + std::to_string(main_hwnd) +
                                               " skin.skn 1234 330 100"}));
}

}  // namespace

namespace {

TEST_F(SearchWidgetEvents, WithoutTheCompanionLibraryTheUserPictureDoesNothing) {
    set_search_widget_calls(real_search_widget_calls());
    click(main_widgets.pictures[1]);
    const std::string log = platform::read_file(folder.path() / "BIN/config/BUG.log").value_or("");
    EXPECT_NE(log.find("Companion=NO,MyUserio"), std::string::npos) << log;
}

}  // namespace
