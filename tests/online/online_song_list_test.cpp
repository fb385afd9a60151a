#include "online/online_song_list.h"

#include "library/app_info.h"
#include "online_host.h"
#include "platform/code_page.h"
#include "gb_text.h"

#include <algorithm>

namespace {

constexpr uint32_t list_play_colour = 0xFF0000FF;
constexpr uint32_t add_colour = 0xFFFF00FF;

OnlineSongItem song(std::string title, int32_t kind = 3, int32_t local = 0) {
    return {.title = std::move(title),
            .artist = "artist",
            .path = "hash-" + std::to_string(kind),
            .album = "album",
            .kind = kind,
            .local = local};
}

// A 640 x 400 list at (10, 10) with 40-pixel rows.
class OnlineSongListTest : public OnlineHost {
protected:
    void SetUp() override {
        OnlineHost::SetUp();
        put_skin_entry("\\list\\1b.png", solid_png(18, 23, list_play_colour), true);
        put_skin_entry("\\menu\\Add.png", solid_png(18, 23, add_colour));
        app_info.background_colour = 0x0000FF;  // red, as settings store it
        ASSERT_TRUE(list.create(window.handle(), Rect{10, 10, 640, 400}, true, false, 40, ""));
        reports.listen(list);
    }
    void TearDown() override {
        list.release();
        app_info = AppInfo{};
        OnlineHost::TearDown();
    }
    void fill(int n, int32_t local = 0) {
        for (int i = 1; i <= n; ++i) list.add_item(song("song " + std::to_string(i), local ? 1 : 3, local));
        list.refresh();
    }
    // Row r's top in the list, as laid out.
    int top(int row) { return static_cast<int>(list.item(row)->row_rect.y); }
    std::vector<EventBlock> actions() { return reports.of(NotifyCode::ItemAction); }

    OnlineSongList list;
    Reports reports;
};

TEST_F(OnlineSongListTest, AnEmptyListDrawsOnlyItsTextInABandBelowTheMiddle) {
    list.set_empty_text(gb("暂时没有符合的相关歌曲！"));
    // The band starts 5 pixels below the middle of the creation rectangle.
    EXPECT_TRUE(drawn_in(list, 0, 205, 640, 20));
    EXPECT_FALSE(drawn_in(list, 0, 0, 640, 205));
    EXPECT_FALSE(drawn_in(list, 0, 225, 640, 175));
    EXPECT_FALSE(list.scroll_bar().visible());
    list.set_empty_text("");
    EXPECT_FALSE(drawn_in(list, 0, 0, 640, 400));
}

TEST_F(OnlineSongListTest, Looks) {
    list.add_item(song("Selected"));
    list.add_item(song("Checked"));
    list.add_item({.title = "Local song",
                   .artist = "me",
                   .path = "/music/a.mp3",
                   .album = "mine",
                   .group = 2,
                   .id = 5,
                   .kind = 1,
                   .local = 1});
    list.add_item(song(gb("東方紅"), 6));
    list.refresh();
    list.check_item(2);
    at(list, 100, 20);
    EXPECT_TRUE(matches_golden("online", "online_song_list", shot(list)));
}

TEST_F(OnlineSongListTest, TheHighlightAndButtonsFollowThePointer) {
    fill(3);
    const int y2 = top(2);
    EXPECT_EQ(own_pixel(list, 255, y2 + 15), 0u);
    at(list, 100, y2 + 20);
    EXPECT_EQ(list.selected_index(), 2);
    EXPECT_EQ(own_pixel(list, 255, y2 + 15), list_play_colour);
    EXPECT_EQ(own_pixel(list, 285, y2 + 15), add_colour);
    const uint32_t bar = own_pixel(list, 2, y2 + 20);
    EXPECT_GE(bar >> 24, 210u) << "the theme-coloured bar over the light fill";
    EXPECT_GE((bar >> 16) & 255, 250u);
    EXPECT_LT(bar & 0xFFFF, 0x1010u);
    EXPECT_EQ(own_pixel(list, 600, y2 + 2), 0x1EFFFFFFu) << "the row's light fill";
    EXPECT_EQ(own_pixel(list, 2, top(1) + 20), 0u);
    at(list, 100, top(3) + 20);
    EXPECT_EQ(list.selected_index(), 3);
    EXPECT_EQ(own_pixel(list, 255, y2 + 15), 0u);
    move_to(680, 430);  // out of the list
    EXPECT_EQ(list.selected_index(), 0);
    EXPECT_EQ(own_pixel(list, 255, top(3) + 15), 0u);
}

TEST_F(OnlineSongListTest, ALocalRowHasNoCheckBoxAndNoAddButton) {
    fill(1, 1);
    EXPECT_FALSE(drawn_in(list, 598, 12, 20, 20));
    at(list, 100, 20);
    EXPECT_EQ(own_pixel(list, 255, 15), list_play_colour);
    EXPECT_EQ(own_pixel(list, 285, 15), 0x1EFFFFFFu) << "only the row's light fill";
}

TEST_F(OnlineSongListTest, TheCheckBoxShowsItsState) {
    fill(2);
    EXPECT_TRUE(drawn_in(list, 598, 12, 20, 3)) << "the outline";
    EXPECT_FALSE(drawn_in(list, 604, 20, 4, 4));
    list.check_item(1);
    EXPECT_EQ(own_pixel(list, 608, 22), 0xC8FFFFFFu);
    EXPECT_EQ(list.checked_index(), 1);
    list.check_item(1, 0);
    EXPECT_FALSE(drawn_in(list, 604, 20, 4, 4));
}

TEST_F(OnlineSongListTest, SourceLabelsByKind) {
    for (int32_t kind = 0; kind <= 7; ++kind) list.add_item(song("x", kind));
    list.refresh();
    for (int32_t kind = 0; kind <= 7; ++kind)
        EXPECT_EQ(drawn_in(list, 460, top(kind + 1) + 5, 70, 17), kind >= 1 && kind <= 6) << kind;
}

TEST_F(OnlineSongListTest, TextsAreDrawnAsPlainTextNeverAsMarkup) {
    list.add_item(song("<span foreground=\"red\">x</span>"));
    list.add_item(song("x"));
    list.refresh();
    auto rightmost = [&](int y) {
        int right = 0;
        for (int col = 15; col < 235; ++col)
            for (int row = y + 5; row < y + 22; ++row)
                if (list.back_buffer_dc()->pixel(col, row) >> 24) right = col;
        return right;
    };
    EXPECT_GT(rightmost(top(1)), rightmost(top(2)) + 80)
        << rightmost(top(1)) << " " << rightmost(top(2)) << ": the tags are drawn as characters";
    for (int col = 15; col < 235; ++col)
        for (int row = 5; row < 22; ++row) {
            const uint32_t p = own_pixel(list, col, row);
            EXPECT_FALSE(((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 100) << "no red text";
        }
}

struct PressRow {
    const char* rule;
    OnlineSongItem item;
    Point point;  // relative to row 2's top left
    bool double_click = false;
    std::optional<EventBlock> fired;  // row 2's action
    int32_t checked = 0;
};

TEST_F(OnlineSongListTest, PressesAndDoubleClicks) {
    const OnlineSongItem online = {.title = "a", .path = "h", .kind = 3};
    const OnlineSongItem local = {.title = "l", .path = "/a.mp3", .group = 4, .id = 9, .kind = 1, .local = 1};
    OnlineSongItem local_online_kind = local;
    local_online_kind.kind = 5;
    const auto action = [](OnlineListAction a, int32_t kind, int32_t group = 0, int32_t id = 0) {
        return EventBlock{NotifyCode::ItemAction, static_cast<int32_t>(a), 2, kind, group, id};
    };
    const PressRow rows[] = {
        {"play box", online, {255, 15}, false, action(OnlineListAction::Play, 3)},
        {"play box of a local row", local, {255, 15}, false, action(OnlineListAction::PlayLocal, 1, 4, 9)},
        {"add box", online, {285, 15}, false, action(OnlineListAction::Add, 3)},
        {"add box of a local row of kind Local", local, {285, 15}, false, std::nullopt},
        {"add box of a local row of another kind",
         local_online_kind,
         {285, 15},
         false,
         action(OnlineListAction::Add, 5, 4, 9)},
        {"check box", online, {608, 22}, false, std::nullopt, 1},
        {"check box of a local row", local, {608, 22}, false, std::nullopt},
        {"row body", online, {100, 20}, false, std::nullopt},
        {"between play and add", online, {274, 15}, false, std::nullopt},
        {"double click on the body", online, {100, 20}, true, action(OnlineListAction::Play, 3)},
        {"double click on a local row plays it", local, {100, 20}, true, action(OnlineListAction::Play, 1, 4, 9)},
        {"double click past the body", online, {597, 20}, true, std::nullopt},
    };
    for (const PressRow& row : rows) {
        list.clear();
        list.add_item(song("first"));
        list.add_item(row.item);
        list.add_item(song("third"));
        list.refresh();
        reports.seen.clear();
        const int y = top(2);
        if (row.double_click)
            double_click_at(list, row.point.x, y + row.point.y);
        else
            press_at(list, row.point.x, y + row.point.y);
        std::vector<EventBlock> expected;
        if (row.fired) expected.push_back(*row.fired);
        EXPECT_EQ(actions(), expected) << row.rule;
        EXPECT_EQ(list.item(2)->checked, row.checked) << row.rule;
        EXPECT_EQ(list.selected_index(), 2) << row.rule;
    }
}

TEST_F(OnlineSongListTest, TheHandShowsOverTheBoxes) {
    fill(2);
    at(list, 100, 20);
    at(list, 101, 20);
    EXPECT_FALSE(cursor_shown(*screen, CursorKind::Hand));
    for (const Point p : {Point{255, 15}, Point{285, 15}, Point{608, 22}}) {
        at(list, p.x, p.y);
        at(list, p.x + 1, p.y);
        EXPECT_TRUE(cursor_shown(*screen, CursorKind::Hand)) << p.x;
    }
}

TEST_F(OnlineSongListTest, ItemKeysInAnyCase) {
    list.add_item({.title = "T",
                   .artist = "A",
                   .path = "P",
                   .album = "Z",
                   .note = "N",
                   .group = 2,
                   .id = 7,
                   .kind = 6,
                   .colour = 3});
    const std::pair<const char*, const char*> texts[] = {{"TITLE", "T"}, {"title", "T"}, {"Gs", "A"},  {"PATH", "P"},
                                                         {"zJ", "Z"},    {"BZ", "N"},    {"time", ""}, {"id", ""}};
    for (const auto& [key, value] : texts) EXPECT_EQ(list.item_text(key, 1), value) << key;
    const std::pair<const char*, int32_t> numbers[] = {{"ID", 7}, {"FzId", 2},  {"LX", 6},
                                                       {"ys", 3}, {"title", 0}, {"kind", 0}};
    for (const auto& [key, value] : numbers) EXPECT_EQ(list.item_int(key, 1), value) << key;
    for (const int32_t row : {0, -1, 2}) {
        EXPECT_EQ(list.item_text("title", row), "") << row;
        EXPECT_EQ(list.item_int("id", row), 0) << row;
    }
}

TEST_F(OnlineSongListTest, RowsOutsideTheListChangeNothing) {
    fill(2);
    list.check_item(1);
    for (const int32_t row : {0, -1, 3, 1000}) {
        list.check_item(row);
        list.set_progress(row, 100);
        list.set_status_text(row, "x");
        list.remove_item(row);
        EXPECT_FALSE(list.is_valid_index(row));
    }
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.checked_index(), 1);
    EXPECT_EQ(list.item(1)->checked, 1);
    EXPECT_EQ(list.item(1)->status, gb("等待下载"));
    list.set_status_text(2, gb("下载中"));
    EXPECT_EQ(list.item(2)->status, gb("下载中"));
}

TEST_F(OnlineSongListTest, ProgressHundredClearsAndLocksTheCheckBox) {
    fill(2);
    list.check_item(2);
    list.set_progress(2, 100);
    EXPECT_EQ(list.item(2)->checked, 0);
    list.check_item(2);
    EXPECT_EQ(list.item(2)->checked, 0);
    list.set_progress(2, 40);
    list.check_item(2);
    EXPECT_EQ(list.item(2)->checked, 1);
}

TEST_F(OnlineSongListTest, RemovingKeepsTheSelectedAndCheckedRowsOnTheirItems) {
    fill(5);
    list.check_item(4);
    at(list, 100, top(3) + 20);
    ASSERT_EQ(list.selected_index(), 3);
    list.remove_item(1);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(1)->title, "song 2");
    EXPECT_EQ(list.selected_index(), 2);
    EXPECT_EQ(list.checked_index(), 3);
    list.remove_item(3);  // the checked one
    EXPECT_EQ(list.checked_index(), 0);
    EXPECT_EQ(list.selected_index(), 2);
    list.remove_item(2);
    EXPECT_EQ(list.selected_index(), 0);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.selected_index() + list.checked_index(), 0);
}

TEST_F(OnlineSongListTest, DuplicatePathsAreSkippedOnlyWhenAsked) {
    list.add_item({.title = "a", .path = "p"});
    EXPECT_TRUE(list.contains_path("p"));
    EXPECT_FALSE(list.contains_path("P"));
    EXPECT_FALSE(list.add_item({.title = "b", .path = "p"}, DuplicatePath::Skip));
    EXPECT_TRUE(list.add_item({.title = "c", .path = "p"}));
    EXPECT_EQ(list.count(), 2);
}

TEST_F(OnlineSongListTest, CheckedItemsAreHandedOverAsCopies) {
    fill(4);
    list.check_all(1);
    list.check_item(3, 0);
    std::vector<std::string> stored;
    list.on_add_checked = [&](std::vector<OnlineSongItem> checked) {
        list.clear();  // a search starting meanwhile takes nothing from under the store
        for (const OnlineSongItem& item : checked) stored.push_back(item.title);
    };
    list.add_checked_to_default_list();
    EXPECT_EQ(stored, (std::vector<std::string>{"song 1", "song 2", "song 4"}));
}

TEST_F(OnlineSongListTest, WheelAndScrollBarClampTheOffset) {
    fill(20);  // 800 pixels of rows in 400
    ASSERT_TRUE(list.scroll_bar().visible());
    EXPECT_EQ(list.scroll_bar().maximum(), 400);
    wheel(list, -1);
    EXPECT_EQ(list.scroll_offset(), -30);
    EXPECT_EQ(list.scroll_bar().position(), 30);
    EXPECT_EQ(top(1), -30);
    for (int i = 0; i < 20; ++i) wheel(list, -1);
    EXPECT_EQ(list.scroll_offset(), -400);
    EXPECT_EQ(top(20), 360);
    wheel(list, 2);
    EXPECT_EQ(list.scroll_offset(), -340);
    for (int i = 0; i < 20; ++i) wheel(list, 1);
    EXPECT_EQ(list.scroll_offset(), 0);
    EXPECT_EQ(list.scroll_to(50, BarMove::QueryOnly), 0);
    EXPECT_EQ(list.scroll_to(-1000, BarMove::QueryOnly), -400);
    EXPECT_EQ(list.scroll_bar().position(), 0);
    list.scroll_bar().position(120);  // as a drag would
    EXPECT_EQ(list.scroll_offset(), -120);
    EXPECT_EQ(top(4), 0);
    at(list, 100, 20);
    EXPECT_EQ(list.selected_index(), 4) << "hits follow the scrolled rows";
    list.remove_item(20);
    EXPECT_EQ(list.scroll_offset(), 0) << "removing goes back to the top";
    EXPECT_EQ(top(1), 0);
}

TEST_F(OnlineSongListTest, ResizingMovesTheScrollBar) {
    fill(20);
    list.move_resize(std::nullopt, std::nullopt, 500, 300);
    platform::pump_pending();
    EXPECT_EQ(list.scroll_bar().x(), 489);
    EXPECT_EQ(list.scroll_bar().height(), 300);
    EXPECT_EQ(list.scroll_bar().maximum(), 500);
    EXPECT_EQ(list.item(1)->row_rect.w, 500);
}

TEST_F(OnlineSongListTest, TheGlobalResultListExistsUncreated) {
    EXPECT_EQ(search_results.handle(), 0);
    EXPECT_EQ(search_results.count(), 0);
}

}  // namespace
