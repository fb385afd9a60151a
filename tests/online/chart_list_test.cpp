#include "online/chart_list.h"

#include "online_host.h"
#include "platform/code_page.h"

namespace {

constexpr uint32_t chart_play_colour = 0xFF00FFFF;

ChartItem chart_song(int n) {
    const std::string s = std::to_string(n);
    return {.title = "title " + s,
            .path = "hash" + s,
            .artist = "artist " + s,
            .album = "album " + s,
            .side_text = s + "d",
            .kind = 3};
}

// A 330 x 240 chart at (20, 20) whose play picture is 16 x 16 in cyan.
class ChartListTest : public OnlineHost {
protected:
    void SetUp() override {
        OnlineHost::SetUp();
        put_skin_entry("\\list\\t.png", solid_png(16, 16, chart_play_colour), true);
    }
    void make(ChartKind kind, int rows) {
        ASSERT_TRUE(chart.create(window.handle(), Rect{20, 20, 330, 240}, kind));
        reports.listen(chart);
        for (int i = 1; i <= rows; ++i) chart.add_item(chart_song(i));
        chart.layout_rows();
    }
    int top(int row) { return chart.item(row)->row_rect.y; }
    std::vector<EventBlock> actions() { return reports.of(NotifyCode::ItemAction); }

    ChartList chart;
    Reports reports;
};

TEST_F(ChartListTest, AnEmptyListShowsItsHeaderOnly) {
    make(ChartKind::RisingChart, 0);
    EXPECT_EQ(own_pixel(chart, 300, 10), 0x1E000000u);
    EXPECT_TRUE(drawn_in(chart, 0, 0, 150, 20));
    EXPECT_FALSE(drawn_in(chart, 0, 24, 330, 216));
    EXPECT_FALSE(chart.scroll_bar().visible());
    EXPECT_EQ(chart.scroll_bar().maximum(), 0);
    EXPECT_EQ(chart.scroll_bar().position(), 0);
}

TEST_F(ChartListTest, WholeResultsAppendInOrderWithZeroedRectangles) {
    make(ChartKind::RisingChart, 1);
    std::vector<ChartItem> more{chart_song(2), chart_song(3)};
    more[0].row_rect = more[1].badge_rect = more[1].text_rect = Rect{1, 2, 3, 4};
    chart.add_items(std::move(more));
    ASSERT_EQ(chart.count(), 3);
    EXPECT_EQ(chart.item_text("title", 3), "title 3");
    EXPECT_NE(chart.item(1)->row_rect, Rect{});
    for (const int row : {2, 3})
        EXPECT_TRUE(chart.item(row)->row_rect == Rect{} && chart.item(row)->badge_rect == Rect{} &&
                    chart.item(row)->text_rect == Rect{});
}

TEST_F(ChartListTest, TenRowsIn240PixelsScrollFifty) {
    make(ChartKind::NewSongs, 10);
    EXPECT_TRUE(chart.scroll_bar().visible());
    EXPECT_EQ(chart.scroll_bar().maximum(), 50);
    EXPECT_EQ(chart.scroll_bar().x(), 321);
    const ChartItem* first = chart.item(1);
    EXPECT_EQ(first->badge_rect, (Rect{0, 27, 25, 20}));
    EXPECT_EQ(first->text_rect, (Rect{27, 27, 330, 20}));
    EXPECT_EQ(first->row_rect, (Rect{0, 27, 330, 20}));
    EXPECT_EQ(top(3), 81);
}

TEST_F(ChartListTest, BadgeColoursOfTheFirstRows) {
    make(ChartKind::NewSongs, 5);
    const uint32_t expected[] = {0xC8FF0000, 0x96FF0000, 0x64FF0000, 0x64000000, 0x64000000};
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(own_pixel(chart, 1, top(row) + 1), expected[row - 1]) << row;
    ChartList rising;
    ASSERT_TRUE(rising.create(window.handle(), Rect{360, 20, 330, 240}, ChartKind::RisingChart));
    rising.add_item(chart_song(1));
    rising.layout_rows();
    EXPECT_EQ(own_pixel(rising, 1, 28), 0u) << "a rounded badge leaves its corner";
    EXPECT_EQ(own_pixel(rising, 12, 37), 0xC8FF0000u);
}

TEST_F(ChartListTest, Looks) {
    make(ChartKind::RisingChart, 3);
    ChartList news;
    ASSERT_TRUE(news.create(window.handle(), Rect{360, 20, 330, 240}, ChartKind::NewSongs));
    news.add_item({.title = platform::utf8_to_gb18030("東風"), .side_text = platform::utf8_to_gb18030("3天前")});
    news.add_item(chart_song(2));
    news.layout_rows();
    at(chart, 100, top(2) + 10);
    EXPECT_TRUE(matches_golden("online", "chart_lists", composed_area(20, 20, 670, 240)));
}

TEST_F(ChartListTest, AHoveredRowShowsThePlayPictureAndTheOrangeBadge) {
    make(ChartKind::NewSongs, 3);
    const int y = top(2);
    EXPECT_TRUE(drawn_in(chart, 240, y + 2, 80, 18)) << "the side text";
    at(chart, 100, y + 10);
    EXPECT_EQ(chart.hovered_row(), 2);
    EXPECT_EQ(own_pixel(chart, 298, y + 10), chart_play_colour);
    EXPECT_LT(max_alpha(chart, 245, y + 2, 40, 18), 40u) << "no side text left of the picture, only the row's fill";
    const uint32_t badge = own_pixel(chart, 1, y + 1);
    EXPECT_GT((badge >> 8) & 255, 40u) << "orange over the red badge";
    at(chart, 100, y + 22);  // the gap below the row
    EXPECT_EQ(chart.hovered_row(), 2);
    move_to(5, 400);
    EXPECT_EQ(chart.hovered_row(), 0);
    EXPECT_NE(own_pixel(chart, 298, y + 10), chart_play_colour);
}

TEST_F(ChartListTest, OnlyThePlayPictureFires) {
    make(ChartKind::RisingChart, 10);
    const struct {
        const char* rule;
        Point point;
        std::vector<EventBlock> fired;
    } rows[] = {
        {"row 1's play box", {298, 27 + 10}, {{NotifyCode::ItemAction, 1, 1}}},
        {"row 3's play box", {298, 81 + 10}, {{NotifyCode::ItemAction, 1, 3}}},
        {"the play box's left edge", {290, 37}, {}},
        {"the title", {100, 37}, {}},
        {"the gap between rows", {298, 50}, {}},
        {"the header", {298, 10}, {}},
    };
    for (const auto& row : rows) {
        reports.seen.clear();
        press_at(chart, row.point.x, row.point.y);
        EXPECT_EQ(actions(), row.fired) << row.rule;
    }
    chart.scroll_bar().position(15);  // row 1 now lies under the header
    ASSERT_EQ(top(1), 12);
    reports.seen.clear();
    press_at(chart, 298, 17);
    EXPECT_EQ(actions(), (std::vector<EventBlock>{{NotifyCode::ItemAction, 1, 1}}));
}

TEST_F(ChartListTest, TheHandShowsOnlyOverThePlayBox) {
    make(ChartKind::RisingChart, 2);
    at(chart, 297, 37);
    at(chart, 298, 37);
    EXPECT_TRUE(cursor_shown(*screen, CursorKind::Hand));
    at(chart, 100, 37);
    at(chart, 101, 37);
    EXPECT_FALSE(cursor_shown(*screen, CursorKind::Hand));
}

TEST_F(ChartListTest, WheelStepsOfThirtyClampedAndTheHeaderGoes) {
    make(ChartKind::RisingChart, 10);
    wheel(chart, -1);
    EXPECT_EQ(chart.scroll_offset(), -30);
    EXPECT_EQ(chart.scroll_bar().position(), 30);
    EXPECT_EQ(top(1), -3);
    EXPECT_NE(own_pixel(chart, 300, 10), 0x1E000000u) << "no header past 20";
    wheel(chart, -1);
    EXPECT_EQ(chart.scroll_offset(), -50);
    wheel(chart, -3);
    EXPECT_EQ(chart.scroll_offset(), -50);
    wheel(chart, 1);
    EXPECT_EQ(chart.scroll_offset(), -20);
    EXPECT_EQ(own_pixel(chart, 300, 10), 0x1E000000u) << "the header again at 20";
    wheel(chart, 5);
    EXPECT_EQ(chart.scroll_offset(), 0);
    EXPECT_EQ(chart.scroll_to(10), 0);
    EXPECT_EQ(chart.scroll_to(-80, BarMove::QueryOnly), -50);
    EXPECT_EQ(chart.scroll_bar().position(), 0);
}

TEST_F(ChartListTest, DraggingTheBarScrollsTheRows) {
    make(ChartKind::NewSongs, 10);
    const ScrollBar& bar = chart.scroll_bar();
    const int x = 325, y = 5;  // on the thumb at the top
    at(chart, x, y);
    press();
    for (int step = 1; step <= 40; ++step) at(chart, x, y + step * 5);
    release();
    EXPECT_EQ(const_cast<ScrollBar&>(bar).position(), 50);
    EXPECT_EQ(chart.scroll_offset(), -50);
    EXPECT_EQ(top(1), -23);
}

TEST_F(ChartListTest, ClearLeavesTheHeader) {
    make(ChartKind::RisingChart, 10);
    at(chart, 100, 37);
    chart.clear();
    EXPECT_EQ(chart.count(), 0);
    EXPECT_EQ(chart.hovered_row(), 0);
    EXPECT_FALSE(chart.scroll_bar().visible());
    EXPECT_FALSE(drawn_in(chart, 0, 24, 320, 216));
}

TEST_F(ChartListTest, ItemKeysInAnyCase) {
    make(ChartKind::NewSongs, 0);
    chart.add_item({.title = "T",
                    .path = "P",
                    .artist = "A",
                    .hq = "H",
                    .sq = "S",
                    .album = "Z",
                    .side_text = "D",
                    .kind = 3,
                    .note = "N"});
    const std::pair<const char*, const char*> texts[] = {{"TITLE", "T"}, {"path", "P"}, {"Gs", "A"}, {"HQ", "H"},
                                                         {"sq", "S"},    {"zJ", "Z"},   {"BZ", "N"}, {"time", ""},
                                                         {"ys", ""},     {"side", ""}};
    for (const auto& [key, value] : texts) EXPECT_EQ(chart.item_text(key, 1), value) << key;
    EXPECT_EQ(chart.item_int("LX", 1), 3);
    EXPECT_EQ(chart.item_int("ys", 1), 0);
    for (const int32_t row : {0, 2, -4}) {
        EXPECT_EQ(chart.item_text("title", row), "") << row;
        EXPECT_EQ(chart.item_int("lx", row), 0) << row;
    }
}

TEST_F(ChartListTest, CloneIsDeepAndReleaseFreesEverything) {
    make(ChartKind::RisingChart, 10);
    chart.scroll_bar().position(30);
    const std::unique_ptr<ChartList> copy = chart.clone();
    chart.clear();
    ASSERT_EQ(copy->count(), 10);
    EXPECT_EQ(copy->item_text("title", 4), "title 4");
    EXPECT_EQ(copy->item(1)->row_rect, (Rect{0, -3, 330, 20}));
    EXPECT_EQ(copy->kind(), ChartKind::RisingChart);
    EXPECT_EQ(copy->scroll_offset(), -30);
    EXPECT_EQ(copy->scroll_bar().maximum(), 50);
    EXPECT_EQ(copy->scroll_bar().position(), 30);
    EXPECT_EQ(copy->handle(), 0) << "not attached";
    EXPECT_EQ(copy->width(), 330);
    chart.add_item(chart_song(1));
    chart.release();
    EXPECT_EQ(chart.count(), 0);
    EXPECT_EQ(chart.handle(), 0);
    EXPECT_EQ(widget_of(chart.self_ref()), nullptr);
}

TEST_F(ChartListTest, DestroyingTheWindowKeepsTheRows) {
    make(ChartKind::NewSongs, 2);
    window.destroy();
    EXPECT_EQ(chart.count(), 2);
}

TEST_F(ChartListTest, FiveGlobalEntriesWaitUncreated) {
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(chart_lists[i].handle(), 0) << i;
}

}  // namespace
