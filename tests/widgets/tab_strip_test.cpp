#include "widgets/tab_strip.h"

#include "control_host.h"
#include "golden_picture.h"
#include "notices.h"
#include "platform/code_page.h"

namespace {

// A strip at (0, 40), 400 wide, with three tabs.
class TabStripTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));  // the captions are Chinese
        ASSERT_TRUE(strip.create(window.handle(), Rect{0, 40, 400, 36}));
        for (const char* name : {"酷狗", "本地", "QQ"}) strip.add_tab(platform::utf8_to_gb18030(name));
        strip.invalidate();
        notices.listen(strip);
    }
    void at(int x, int y) { move_to(x, 40 + y); }

    TabStrip strip;
    Notices notices;
};

TEST(TabAt, HitAreas) {
    EXPECT_EQ(tab_at({85, 10}, 3, 400), 1);
    EXPECT_EQ(tab_at({78, 10}, 3, 400), 0);
    EXPECT_EQ(tab_at({85, 40}, 3, 400), 0);
    EXPECT_EQ(tab_at({160, 10}, 3, 400), 2);
    EXPECT_EQ(tab_at({300, 10}, 3, 400), 0);  // past the last tab
    EXPECT_EQ(tab_at({85, 10}, 0, 400), 0);
}

TEST_F(TabStripTest, PressSelectsAndReportsAlsoTheSelectedTab) {
    EXPECT_EQ(strip.selected(), 1);
    at(160, 10);
    press();
    release();
    EXPECT_EQ(strip.selected(), 2);
    screen->advance_clock(1000);  // not a double click
    press();
    release();
    screen->advance_clock(1000);
    at(78, 10);
    press();
    release();
    EXPECT_EQ(notices.of(NotifyCode::TabClicked), (std::vector<int32_t>{2, 2}));
}

TEST_F(TabStripTest, TabsAreUniqueByBytes) {
    strip.add_tab("");
    strip.add_tab("QQ");
    strip.add_tab("qq");
    EXPECT_EQ(strip.tab_count(), 4);
    EXPECT_FALSE(strip.lacks_tab("qq"));
    EXPECT_TRUE(strip.lacks_tab("Qq"));
    at(160, 10);
    press();
    release();
    strip.clear();
    EXPECT_EQ(strip.tab_count(), 0);
    EXPECT_EQ(strip.selected(), 2);
}

TEST_F(TabStripTest, HoverStaysOnTheGap) {
    at(230, 10);  // tab 3
    at(231, 10);
    EXPECT_TRUE(cursor_shown(*screen, CursorKind::Hand));
    const Image hovered = composed_area(210, 40, 80, 30);
    at(218, 10);  // the gap before tab 3
    const Image after = composed_area(210, 40, 80, 30);
    EXPECT_TRUE(std::equal(hovered.data(), hovered.data() + 80 * 30, after.data()));
    move_to(300, 250);
    const Image left = composed_area(210, 40, 80, 30);
    EXPECT_FALSE(std::equal(hovered.data(), hovered.data() + 80 * 30, left.data()));
}

TEST_F(TabStripTest, Looks) {
    at(230, 10);
    EXPECT_TRUE(matches_golden("tab_strip", composed_area(0, 40, 400, 36)));
}

}  // namespace
