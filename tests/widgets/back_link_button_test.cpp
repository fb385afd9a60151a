#include "widgets/back_link_button.h"

#include "control_host.h"
#include "golden_picture.h"
#include "notices.h"
#include "platform/code_page.h"

namespace {

class BackLinkButtonTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"微软雅黑"));  // the captions are Chinese
        ASSERT_TRUE(button.create(window.handle(), Rect{20, 40, 100, 24}, platform::utf8_to_gb18030("返回列表")));
    }
    BackLinkButton button;
};

TEST_F(BackLinkButtonTest, CaptionByModeAndHover) {
    struct Row {
        int32_t mode, mode2;
        std::u16string at_rest, hovered;
    };
    const Row rows[] = {
        {0, 0, u"返回列表", u"返回列表"},
        {0, 1, u"返回列表", u"返回搜索页"},
        {1, 0, u"返回首页", u"返回首页"},
        {1, 1, u"返回首页", u"返回首页"},
    };
    for (const Row& row : rows) {
        button.mode(row.mode);
        button.set_mode2(row.mode2);
        EXPECT_EQ(button.caption(false).to_utf16(), row.at_rest);
        EXPECT_EQ(button.caption(true).to_utf16(), row.hovered);
    }
}

TEST_F(BackLinkButtonTest, OnlyModeRedraws) {
    const uint32_t before = composed_pixel(70, 52);
    button.set_mode2(1);
    EXPECT_EQ(button.mode(), 0);
    EXPECT_EQ(composed_pixel(70, 52), before);
    move_to(70, 52);
    EXPECT_NE(composed_pixel(70, 52), before);  // hovered colours
    move_to(71, 52);
    EXPECT_TRUE(cursor_shown(*screen, CursorKind::Hand));
}

TEST_F(BackLinkButtonTest, Looks) {
    BackLinkButton hovered;
    ASSERT_TRUE(hovered.create(window.handle(), Rect{140, 40, 100, 24}, "x"));
    hovered.set_mode2(1);
    move_to(190, 52);
    EXPECT_TRUE(matches_golden("back_link_buttons", composed_area(15, 35, 230, 34)));
}

}  // namespace
