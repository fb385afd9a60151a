#include "widgets/segment_selector.h"

#include "control_host.h"
#include "golden_picture.h"
#include "notices.h"

namespace {

// A shown selector at (20, 40).
class SegmentSelectorTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        ASSERT_TRUE(selector.create(window.handle(), Rect{20, 40, 180, 16}));
        EXPECT_FALSE(selector.visible());
        selector.visible(true);
        notices.listen(selector);
    }
    void at(int x, int y) { move_to(20 + x, 40 + y); }

    SegmentSelector selector;
    Notices notices;
};

TEST(SegmentAt, BadgesAndGaps) {
    EXPECT_EQ(segment_at({20, 7}), 1);
    EXPECT_EQ(segment_at({44, 7}), 0);
    EXPECT_EQ(segment_at({60, 7}), 2);
    EXPECT_EQ(segment_at({100, 7}), 3);
    EXPECT_EQ(segment_at({150, 7}), 4);
    EXPECT_EQ(segment_at({1, 7}), 0);  // on the edge
}

TEST_F(SegmentSelectorTest, PressReportsTheBadge) {
    for (int x : {20, 44, 150}) {
        at(x, 7);
        press();
        release();
    }
    EXPECT_EQ(notices.of(NotifyCode::SegmentChosen), (std::vector<int32_t>{1, 4}));
}

TEST_F(SegmentSelectorTest, HoverStaysAcrossGapsAndShowsTheHand) {
    selector.set_labels("128k", "MP3", "44k");
    const uint32_t rest = composed_pixel(20 + 8, 40 + 12);
    at(8, 12);
    const uint32_t lit = composed_pixel(20 + 8, 40 + 12);
    EXPECT_NE(lit, rest);
    at(9, 12);
    EXPECT_TRUE(cursor_shown(*screen, CursorKind::Hand));
    at(44, 7);  // the gap after badge 1
    EXPECT_EQ(composed_pixel(20 + 8, 40 + 12), lit);
    move_to(300, 250);
    EXPECT_EQ(composed_pixel(20 + 8, 40 + 12), rest);
}

TEST_F(SegmentSelectorTest, Looks) {
    selector.set_labels("128k", "MP3", "44k");
    selector.set_flag(1);
    at(60, 12);
    EXPECT_TRUE(matches_golden("segment_selector", composed_area(15, 35, 190, 26)));
}

}  // namespace
