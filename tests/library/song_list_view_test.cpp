#include <gtest/gtest.h>

#include <algorithm>

#include "golden_picture.h"
#include "song_list_fixture.h"
#include "widgets/notices.h"

namespace {

class SongListViewTest : public SongListFixture {
protected:
    // Group 1 "Rock" (songs a-e) and group 2 "Jazz" (f, g).
    void fill() {
        make_group("Rock", {"a", "b", "c", "d", "e"});
        make_group("Jazz", {"f", "g"});
    }
    void click(int x, int y) {
        screen->advance_clock(1000);  // never a double click
        click_at(list_x + x, list_y + y);
    }
    void double_click(int x, int y) {
        screen->advance_clock(1000);
        click_at(list_x + x, list_y + y);
        click_at(list_x + x, list_y + y);
    }
    // The top of row j of the expanded group 1 while nothing plays above it.
    static int row_y(int j) { return 40 + (j - 1) * 25; }
};

// Zones x rows: ordinary (row 1), failed (row 2), playing local (row 3) and,
// in a second pass, the playing row of an online song.
TEST_F(SongListViewTest, ClicksBecomeActions) {
    struct Case {
        const char* name;
        int kind;   // of the playing row
        int x, dy;  // dy below the top of the row
        int row;
        std::vector<std::array<int32_t, 3>> actions;
        int rating_of_row;  // -1: not looked at
        int songs_left;
        int stops;
    };
    const Case cases[] = {
        {"ordinary play", 1, 261, 10, 1, {{3, 1, 1}}, 0, 5, 0},
        {"ordinary favourite", 1, 12, 6, 1, {}, 5, 5, 0},
        {"ordinary delete", 1, 236, 6, 1, {{2, 1, 1}}, -1, 4, 0},
        {"ordinary body", 1, 100, 10, 1, {}, 0, 5, 0},
        {"failed left delete", 1, 12, 6, 2, {{2, 1, 2}}, -1, 4, 0},
        {"failed play zone", 1, 261, 2, 2, {}, 0, 5, 0},
        {"playing delete", 1, 236, 40, 3, {{2, 1, 3}}, -1, 4, 1},
        {"playing play/pause", 1, 261, 40, 3, {{4, 1, 3}}, 0, 5, 0},
        {"local download zone", 1, 215, 45, 3, {}, 0, 5, 0},
        {"online download", 3, 215, 45, 3, {{5, 1, 3}}, 0, 5, 0},
        {"playing favourite", 1, 6, 23, 3, {}, 5, 5, 0},
        {"playing title", 1, 90, 4, 3, {{6, 1, 3}}, 0, 5, 0},
        {"playing album", 1, 90, 23, 3, {{7, 1, 3}}, 0, 5, 0},
        {"playing artist", 1, 90, 42, 3, {{8, 1, 3}}, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.delete_all_groups();
        std::vector<NewSong> songs(5);
        for (size_t i = 0; i < songs.size(); ++i) songs[i].title = std::string(1, static_cast<char>('a' + i));
        songs[2].kind = c.kind;
        make_group_of("Rock", songs);
        list.mark_failed(1, 2);
        list.expand_only(1);
        list.set_current_song(1, 3);
        stops = 0;
        actions.clear();
        click(c.x, row_y(c.row) + c.dy);
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(stops, c.stops);
        EXPECT_EQ(list.song_count(1), c.songs_left);
        if (c.rating_of_row >= 0) {
            EXPECT_EQ(list.song_number(1, "pj", c.row), c.rating_of_row);
        }
    }
}

TEST_F(SongListViewTest, RowRemovedKeepsACopyOfTheRemovedSong) {
    fill();
    list.expand_only(1);
    std::string removed_when_reported;
    list.set_event_callback([&](int32_t, Handle, NotifyCode code, int32_t a1, int32_t, int32_t, int32_t, int32_t) {
        if (code == NotifyCode::ItemAction && a1 == 2) removed_when_reported = list.removed_song().title;
        return 0;
    });
    click(236, row_y(2) + 6);
    EXPECT_EQ(removed_when_reported, "b");
    EXPECT_EQ(list.song_text(1, "title", 2), "c");
}

TEST_F(SongListViewTest, HeaderClicksToggleAndTheMenuButtonReports) {
    fill();
    click(100, 20);
    EXPECT_EQ(list.expanded_group(), 1);
    EXPECT_EQ(list.pointed_group(), 1);
    click(100, 40 + 5 * 25 + 20);  // group 2's header, below the rows
    EXPECT_EQ(list.expanded_group(), 2);
    EXPECT_EQ(list.is_expanded(1), 0);
    click(300 - 30, 40 + 20);  // group 2's menu button
    EXPECT_EQ(actions, (std::vector<std::array<int32_t, 3>>{{1, 2, 0}}));
    EXPECT_EQ(list.hovered_song(), 0);
}

TEST_F(SongListViewTest, DoubleClickPlaysOnlyRowsThatAreNotPlaying) {
    fill();
    list.expand_only(1);
    list.set_current_song(1, 2);
    double_click(60, row_y(2) + 30);
    EXPECT_TRUE(actions.empty());
    double_click(100, row_y(2) + 59 + 10);  // row 3, under the taller playing row
    EXPECT_EQ(actions, (std::vector<std::array<int32_t, 3>>{{3, 1, 3}}));
    EXPECT_EQ(list.hovered_song(), 3);
}

TEST_F(SongListViewTest, PointerMovesSetTheStateAndTheCursor) {
    fill();
    list.expand_only(1);
    list.set_current_song(1, 1);
    to(100, 20);
    EXPECT_EQ(list.pointer_state().pointed_group, 1);
    to(100, row_y(2) + 59 + 10);  // row 3
    EXPECT_EQ(list.hovered_song(), 3);
    EXPECT_EQ(list.pointed_song(), 3);
    to(90, 40 + 4);  // the playing row's title
    to(91, 40 + 4);
    EXPECT_EQ(list.hover_line(), 1);
    EXPECT_TRUE(cursor_shown(*screen, CursorKind::Hand));
    to(90, 40 + 42);
    EXPECT_EQ(list.hover_line(), 3);
    to(220, 40 + 10);  // beside the title line
    to(221, 40 + 10);
    EXPECT_EQ(list.hover_line(), 0);
    EXPECT_FALSE(cursor_shown(*screen, CursorKind::Hand));
    move_to(380, 200);  // out of the list
    EXPECT_EQ(list.hovered_song(), 0);
    EXPECT_EQ(list.pointed_song(), 1);
    EXPECT_EQ(list.hover_line(), 0);
}

TEST_F(SongListViewTest, WheelScrollsByFortyAndNotPastTheEnds) {
    make_group("Big", std::vector<std::string>(20, "x"));
    list.expand_only(1);
    ASSERT_TRUE(list.scroll_bar().visible());
    EXPECT_EQ(list.scroll_bar().maximum(), 40 + 20 * 25 - list_h);
    click(150, 100);  // the wheel goes to the focus
    count_from_here();
    screen->wheel(120);  // up, at the top
    platform::pump_pending();
    EXPECT_EQ(list.paints, 0);
    EXPECT_EQ(list.scroll_offset(), 0);
    screen->wheel(-120);
    platform::pump_pending();
    EXPECT_EQ(list.scroll_offset(), -40);
    EXPECT_EQ(list.scroll_bar().position(), 40);
    for (int i = 0; i < 10; ++i) screen->wheel(-120);
    platform::pump_pending();
    EXPECT_EQ(list.scroll_bar().position(), 40 + 20 * 25 - list_h);
}

TEST_F(SongListViewTest, ScrollIntoViewShowsTheWholeRowBelowItsHeader) {
    make_group("Top", {"t"});
    make_group("Big", std::vector<std::string>(30, "x"));
    list.set_current_song(2, 20);
    const int32_t position = list.scroll_into_view(20, 2);
    EXPECT_EQ(list.expanded_group(), 2);
    // Row 20 starts at 2 x 40 + 19 x 25 in the content and ends 59 lower.
    EXPECT_EQ(position, 80 + 19 * 25 + 59 - list_h);
    list.scroll_into_view(2, 2);
    EXPECT_EQ(list.scroll_bar().position(), 80 + 25 - 40);
}

TEST_F(SongListViewTest, ShorterContentPullsTheScrollPositionBack) {
    make_group("Big", std::vector<std::string>(30, "x"));
    list.expand_only(1);
    list.set_scroll_offset(-400);
    EXPECT_EQ(list.scroll_offset(), -400);
    for (int i = 0; i < 20; ++i) list.remove_song(1, 1);
    EXPECT_EQ(list.scroll_bar().maximum(), 40 + 10 * 25 - list_h);
    EXPECT_EQ(list.scroll_offset(), -list.scroll_bar().maximum());
    EXPECT_EQ(list.song_text(1, "title", 1), "x");
}

TEST_F(SongListViewTest, DeletingAGroupScrollsToTheTop) {
    make_group("Big", std::vector<std::string>(30, "x"));
    make_group("Other", {});
    list.expand_only(1);
    list.set_scroll_offset(-100);
    list.delete_group(2);
    EXPECT_EQ(list.scroll_bar().position(), 0);
}

// ---- pictures ----

TEST_F(SongListViewTest, EmptyListKeepsItsTextWhereItWasCreated) {
    list.move_resize(std::nullopt, std::nullopt, 260, 200);
    EXPECT_TRUE(matches_golden("library", "song_list_empty", list_picture()));
}

TEST_F(SongListViewTest, LooksCollapsed) {
    fill();
    list.set_current_song(2, 1);
    list.collapse_group(2);
    EXPECT_TRUE(matches_golden("library", "song_list_collapsed", list_picture()));
}

TEST_F(SongListViewTest, LooksExpanded) {
    make_group("摇滚", {"hovered", "pointed", "failed", "playing", "plain", "red"});
    list.mark_failed(1, 3);
    list.set_rating(1, 5, 5);
    list.set_colour(1, 6, 0x0000FF);
    list.set_artist(1, 4, "artist");
    list.set_album(1, 4, "album");
    list.set_cover({});
    list.expand_only(1);
    list.set_current_song(1, 4);
    to(100, row_y(2) + 10);
    to(100, row_y(1) + 10);
    EXPECT_EQ(list.pointed_song(), 1);
    EXPECT_TRUE(matches_golden("library", "song_list_expanded", list_picture()));
    to(100, row_y(2) + 10);
    move_to(380, 200);  // leaving keeps the pointed row marked
    EXPECT_EQ(list.hovered_song(), 0);
    EXPECT_TRUE(matches_golden("library", "song_list_pointed", list_picture()));
}

TEST_F(SongListViewTest, LooksPinned) {
    make_group("Top", {"t"});
    make_group("Big", std::vector<std::string>(30, "row"));
    list.expand_only(2);
    list.set_scroll_offset(-150);
    EXPECT_TRUE(matches_golden("library", "song_list_pinned", list_picture()));
}

// Rows appended one by one (each refresh lays out only the new ones) look as
// the same rows laid out at once do: at the top, scrolled down, after removals.
TEST_F(SongListViewTest, RowsAppendedOneByOneLookAsRowsLaidOutAtOnce) {
    make_group("Top", {"t"});
    make_group("Big", std::vector<std::string>(4, "x"));
    list.expand_only(2);
    list.set_playing_song(2, 3);
    auto append = [this](int count) {
        for (int i = 1; i <= count; ++i) {
            NewSong song;
            song.title = "n" + std::to_string(list.song_count(2) + 1);
            song.duration = "1:0" + std::to_string(i);
            list.add_song(2, song);
            list.refresh();
        }
    };
    auto same_pictures = [](const Image& a, const Image& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data(), a.data() + static_cast<size_t>(a.width()) * a.height(), b.data());
    };
    // Moving the playing mark changes the rows' heights: every row is laid out again.
    auto expect_as_laid_out_at_once = [&](const char* when) {
        const Image appended = list_picture();
        list.set_playing_song(2, list.playing_song());
        list.refresh();
        EXPECT_TRUE(same_pictures(appended, list_picture())) << when;
    };
    append(3);  // the first of them shows under the last row
    expect_as_laid_out_at_once("at the top");
    list.set_scroll_offset(-10'000);
    append(6);
    expect_as_laid_out_at_once("scrolled to the end");
    ASSERT_TRUE(list.remove_song(2, 1));
    append(1);
    expect_as_laid_out_at_once("after a removal");
    // A removal keeps the rows in front of it as they were laid out.
    list.set_scroll_offset(0);
    ASSERT_TRUE(list.remove_song(2, 5));
    expect_as_laid_out_at_once("after a removal behind the playing row");
    ASSERT_TRUE(list.remove_song(2, list.playing_song()));
    expect_as_laid_out_at_once("after the playing row's removal");
    ASSERT_TRUE(list.remove_song(2, 2));
    append(1);
    expect_as_laid_out_at_once("after a removal in front of the last row");
}

}  // namespace
