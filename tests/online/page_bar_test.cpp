#include "online/page_bar.h"

#include "online_host.h"

namespace {

// A 690 x 40 bar at (5, 300), under a list's place.
class PageBarTest : public OnlineHost {
protected:
    void SetUp() override {
        OnlineHost::SetUp();
        ASSERT_TRUE(bar.create(window.handle(), Rect{5, 300, 690, 40}));
        reports.listen(bar);
    }
    std::vector<EventBlock> commands() { return reports.of(NotifyCode::PageCommand); }
    static EventBlock command(PageBarCommand c, int32_t page = 0) {
        return {NotifyCode::PageCommand, static_cast<int32_t>(c), page};
    }

    PageBar bar;
    Reports reports;
};

struct PointRow {
    const char* rule;
    int32_t current_page;
    Point point;
    std::optional<EventBlock> fired;
};

TEST_F(PageBarTest, PointsAgainstCommands) {
    const auto page = [](int32_t n) { return command(PageBarCommand::Page, n); };
    const PointRow rows[] = {
        {"previous", 3, {195, 16}, command(PageBarCommand::Previous)},
        {"next", 3, {425, 16}, command(PageBarCommand::Next)},
        {"page 1", 3, {235, 16}, page(1)},
        {"page 5", 3, {355, 16}, page(5)},
        {"box 6 before page 6", 3, {385, 16}, page(6)},
        {"box 6 asks for the page it shows", 9, {385, 16}, page(9)},
        {"box 6 before any search", 0, {385, 16}, page(6)},
        {"the gap between boxes", 3, {250, 16}, std::nullopt},
        {"a box's top edge", 3, {235, 6}, std::nullopt},
        {"a box's left edge", 3, {225, 16}, std::nullopt},
        {"past the next box", 3, {500, 16}, std::nullopt},
    };
    for (const PointRow& row : rows) {
        bar.current_page(row.current_page);
        reports.seen.clear();
        press_at(bar, row.point.x, row.point.y);
        std::vector<EventBlock> expected;
        if (row.fired) expected.push_back(*row.fired);
        EXPECT_EQ(commands(), expected) << row.rule;
    }
}

TEST_F(PageBarTest, LabelsAtPagesThreeAndNine) {
    EXPECT_EQ(bar.current_page(), 0);
    bar.current_page(3);
    EXPECT_EQ(bar.box_page(6), 6);
    EXPECT_EQ(bar.box_page(3), 3);
    EXPECT_TRUE(matches_golden("online", "page_bar_3", shot(bar)));
    EXPECT_EQ(bar.current_page(9), 9);
    EXPECT_EQ(bar.box_page(6), 9);
    EXPECT_TRUE(matches_golden("online", "page_bar_9", shot(bar)));
}

TEST_F(PageBarTest, HighlightedAndDisabledColours) {
    bar.current_page(2);
    const Point plain{227, 16}, highlighted{257, 16};  // inside boxes 1 and 2, left of their labels
    EXPECT_EQ(own_pixel(bar, plain.x, plain.y), 0xAAFFFFFFu);
    EXPECT_EQ(own_pixel(bar, highlighted.x, highlighted.y), 0xFF000000u);
    bar.disabled(true);
    EXPECT_EQ(own_pixel(bar, plain.x, plain.y), 0xFF606060u);
    EXPECT_EQ(own_pixel(bar, 187, 16), 0xFF606060u) << "previous";
    EXPECT_EQ(own_pixel(bar, highlighted.x, highlighted.y), 0xFF000000u);
    bool red_label = false;
    for (int x = 255; x < 275; ++x)
        for (int y = 6; y < 26; ++y) {
            const uint32_t p = own_pixel(bar, x, y);
            red_label |= ((p >> 16) & 255) > 150 && ((p >> 8) & 255) < 60 && (p & 255) < 60;
        }
    EXPECT_TRUE(red_label);
    reports.seen.clear();
    press_at(bar, 235, 16);
    EXPECT_TRUE(commands().empty()) << "a disabled bar takes no input";
    EXPECT_TRUE(matches_golden("online", "page_bar_disabled", shot(bar)));
}

TEST_F(PageBarTest, HoverStaysInTheGapsUntilTheBarIsLeft) {
    at(bar, 265, 16);
    EXPECT_EQ(bar.hover_page(), 2);
    at(bar, 266, 16);
    EXPECT_TRUE(cursor_shown(*screen, CursorKind::Hand));
    at(bar, 280, 16);  // the gap after box 2
    EXPECT_EQ(bar.hover_page(), 2);
    EXPECT_EQ(own_pixel(bar, 257, 16), 0xFF000000u);
    at(bar, 385, 16);
    EXPECT_EQ(bar.hover_page(), 6);
    at(bar, 425, 16);  // next
    EXPECT_EQ(bar.hover_page(), 0);
    at(bar, 235, 16);
    move_to(5, 200);  // off the bar
    EXPECT_EQ(bar.hover_page(), 0);
    EXPECT_EQ(own_pixel(bar, 227, 16), 0xAAFFFFFFu);
}

TEST_F(PageBarTest, TheGlobalBarExistsUncreated) { EXPECT_EQ(search_page_bar.handle(), 0); }

}  // namespace
