#include "framework/caption_buttons.h"

#include <gtest/gtest.h>

namespace {

Size thirty_by_twenty(CaptionButtonType) { return {30, 20}; }

// The main window: style 15, width 1010, frame inset 5, 30 x 20 pictures.
class MainWindowButtons : public ::testing::Test {
protected:
    void SetUp() override {
        buttons = caption_buttons_for_style(15);
        place_caption_buttons(buttons, 1010, 5, thirty_by_twenty);
        area = caption_buttons_rect(buttons, 1010);
    }
    CaptionMouseOutcome feed(CaptionMessage message, Point p = {}) {
        return caption_button_mouse(buttons, area, pointer_outside, p, message);
    }
    static constexpr Point on_close{995, 15};
    static constexpr Point on_menu{965, 15};
    static constexpr Point off_buttons{500, 15};

    std::vector<CaptionButton> buttons;
    Rect area;
    int32_t pointer_outside = 1;
};

TEST(CaptionLayout, StylesChooseTheButtons) {
    using T = CaptionButtonType;
    struct Case { int32_t style; std::vector<T> types; };
    const Case cases[] = {
        {15, {T::Close, T::Menu, T::Minimize}}, {43, {T::Close, T::Minimize}}, {51, {T::Close}},
        {33, {}}, {16, {}}, {8, {}}, {2 | 64 | 128, {T::Close, T::Maximize, T::Inert}},
    };
    for (const auto& c : cases) {
        std::vector<T> types;
        for (const auto& b : caption_buttons_for_style(c.style)) types.push_back(b.type);
        EXPECT_EQ(types, c.types) << "style " << c.style;
    }
}

TEST_F(MainWindowButtons, SitEdgeToEdgeFromTheRight) {
    EXPECT_EQ(buttons[0].rect, (Rect{980, 5, 30, 20}));
    EXPECT_EQ(buttons[1].rect, (Rect{950, 5, 30, 20}));
    EXPECT_EQ(buttons[2].rect, (Rect{920, 5, 30, 20}));
    EXPECT_EQ(area, (Rect{920, 5, 90, 20}));
    EXPECT_EQ(caption_buttons_width(buttons), 90);
    EXPECT_EQ(caption_buttons_rect({}, 1010), Rect{});
}

TEST_F(MainWindowButtons, MissingPicturesGiveUnhittableButtons) {
    place_caption_buttons(buttons, 1010, 5, [](CaptionButtonType) { return Size{}; });
    area = caption_buttons_rect(buttons, 1010);
    EXPECT_EQ(area.w, 0);
    EXPECT_FALSE(feed(CaptionMessage::LeftDown, on_close).clicked);
}

TEST_F(MainWindowButtons, HoverFadesInAndLeavingTheWindowFadesOut) {
    CaptionMouseOutcome moved = feed(CaptionMessage::MouseMove, on_close);
    EXPECT_TRUE(moved.hand_cursor);
    EXPECT_EQ(moved.repaint, std::vector<int32_t>{1});
    EXPECT_EQ(buttons[0].state, caption_hot);
    EXPECT_EQ(buttons[0].shown_state, caption_normal);
    EXPECT_EQ(buttons[0].fade, 100);

    CaptionMouseOutcome left = feed(CaptionMessage::MouseLeave);
    EXPECT_EQ(left.repaint, std::vector<int32_t>{1});
    EXPECT_EQ(buttons[0].state, caption_normal);
    EXPECT_EQ(pointer_outside, 1);
}

TEST_F(MainWindowButtons, ClickNeedsPressAndReleaseOnTheSameButton) {
    struct Step { CaptionMessage message; Point point; };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::optional<CaptionButtonType> clicked;
        int32_t close_state;
    };
    using M = CaptionMessage;
    const Case cases[] = {
        {"plain click", {{M::LeftDown, on_close}, {M::LeftUp, on_close}}, CaptionButtonType::Close, caption_hot},
        {"off and back", {{M::LeftDown, on_close}, {M::MouseMove, on_menu}, {M::MouseMove, on_close}, {M::LeftUp, on_close}},
         std::nullopt, caption_hot},
        {"press elsewhere", {{M::LeftDown, off_buttons}, {M::LeftUp, on_close}}, std::nullopt, caption_hot},
        {"menu to close", {{M::LeftDown, on_menu}, {M::LeftUp, on_close}}, std::nullopt, caption_hot},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        std::optional<CaptionButtonType> clicked;
        for (const Step& s : c.steps) {
            CaptionMouseOutcome o = feed(s.message, s.point);
            if (o.clicked) clicked = o.clicked;
        }
        EXPECT_EQ(clicked, c.clicked);
        EXPECT_EQ(buttons[0].state, c.close_state);
        EXPECT_EQ(buttons[1].state, caption_normal);
    }
}

// The system acts in the middle of its walk over the buttons: the action
// sees the ones after the clicked button as they were.
TEST_F(MainWindowButtons, TheActionRunsBeforeTheLaterButtonsAreHandled) {
    feed(CaptionMessage::LeftDown, on_close);
    buttons[1].state = caption_hot;  // left hot by a message that never came
    buttons[1].hovered = 1;
    int32_t menu_state_seen = 0, close_state_seen = 0;
    const CaptionMouseOutcome o =
        caption_button_mouse(buttons, area, pointer_outside, on_close, CaptionMessage::LeftUp, [&](CaptionButtonType) {
            close_state_seen = buttons[0].state;
            menu_state_seen = buttons[1].state;
            return true;
        });
    EXPECT_EQ(o.clicked, CaptionButtonType::Close);
    EXPECT_EQ(close_state_seen, caption_hot);
    EXPECT_EQ(menu_state_seen, caption_hot);
    EXPECT_EQ(buttons[1].state, caption_normal);
    EXPECT_EQ(o.repaint, (std::vector<int32_t>{1, 2}));
}

TEST_F(MainWindowButtons, AnActionThatTakesTheButtonsEndsTheHandling) {
    feed(CaptionMessage::LeftDown, on_close);
    const CaptionMouseOutcome o =
        caption_button_mouse(buttons, area, pointer_outside, on_close, CaptionMessage::LeftUp, [&](CaptionButtonType) {
            buttons.clear();  // the window closed
            return false;
        });
    EXPECT_TRUE(o.stopped);
    EXPECT_TRUE(o.repaint.empty());
}

TEST_F(MainWindowButtons, APressFadesLikeEveryOtherChange) {
    feed(CaptionMessage::MouseMove, on_close);
    while (!step_caption_fade(buttons[0])) {
    }
    const CaptionMouseOutcome press = feed(CaptionMessage::LeftDown, on_close);
    EXPECT_EQ(press.repaint, std::vector<int32_t>{1});
    EXPECT_EQ(buttons[0].state, caption_pressed);
    EXPECT_EQ(buttons[0].shown_state, caption_hot);
    EXPECT_EQ(buttons[0].fade, 100);
    const CaptionMouseOutcome release = feed(CaptionMessage::LeftUp, on_close);
    EXPECT_EQ(release.repaint, std::vector<int32_t>{1});
    EXPECT_EQ(buttons[0].shown_state, caption_pressed);
}

TEST_F(MainWindowButtons, EdgesOfAButtonAreOutsideIt) {
    feed(CaptionMessage::MouseMove, {980, 15});  // left edge of close, inside the area
    EXPECT_EQ(buttons[0].state, caption_normal);
    feed(CaptionMessage::MouseMove, {981, 15});
    EXPECT_EQ(buttons[0].state, caption_hot);
}

TEST_F(MainWindowButtons, FadeTakesThirteenStepsAndRestartsFromTheTarget) {
    feed(CaptionMessage::MouseMove, on_close);
    int steps = 0;
    while (!step_caption_fade(buttons[0])) ++steps;
    EXPECT_EQ(steps + 1, 13);
    EXPECT_EQ(buttons[0].shown_state, caption_hot);

    feed(CaptionMessage::MouseMove, off_buttons);  // reset: hot -> normal
    for (int i = 0; i < 6; ++i) step_caption_fade(buttons[0]);
    EXPECT_EQ(buttons[0].fade, 52);
    feed(CaptionMessage::MouseMove, on_close);  // interrupted: continues from the full normal picture
    EXPECT_EQ(buttons[0].shown_state, caption_normal);
    EXPECT_EQ(buttons[0].state, caption_hot);
    EXPECT_EQ(buttons[0].fade, 100);
}

}  // namespace
