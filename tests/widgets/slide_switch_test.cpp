#include "widgets/slide_switch.h"

#include "control_host.h"
#include "golden_picture.h"
#include "notices.h"

namespace {

// A 60-pixel switch at (20, 40), created on, whose owner reads the state on Click.
class SlideSwitchTest : public ControlHost {
protected:
    void make(int32_t state, bool animate = true) {
        ASSERT_TRUE(toggle.create(window.handle(), Rect{20, 40, 60, 32}, state, animate, 0xFF3060F0, 0xFF60A0FF));
        toggle.set_event_callback([this](int32_t, Handle, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
            if (code == NotifyCode::Click) states_at_click.push_back(toggle.state());
            return 0;
        });
    }
    void click_switch() { click_at(50, 56); }

    SlideSwitch toggle;
    std::vector<int32_t> states_at_click;
};

TEST_F(SlideSwitchTest, ClickTurnsOffAtOnceAndTheKnobGlides) {
    make(1);
    EXPECT_EQ(toggle.knob_x(), 26);
    click_switch();
    EXPECT_EQ(states_at_click, (std::vector<int32_t>{0}));
    EXPECT_EQ(toggle.state(), 0);
    screen->run_for(100);
    EXPECT_EQ(toggle.knob_x(), 16);
    click_switch();  // while sliding: ignored
    EXPECT_EQ(toggle.state(), 0);
    EXPECT_EQ(toggle.state(1), 0);
    screen->run_for(160);
    EXPECT_EQ(toggle.knob_x(), 0);
    click_switch();
    EXPECT_EQ(toggle.state(), 1);
}

TEST_F(SlideSwitchTest, WithoutAnimationTheKnobJumps) {
    make(0, false);
    EXPECT_EQ(toggle.state(1), 1);
    screen->run_for(10);
    EXPECT_EQ(toggle.knob_x(), 26);
    EXPECT_EQ(toggle.state(1), 1);  // already on
}

TEST_F(SlideSwitchTest, DestroyStopsTheSlide) {
    make(1);
    toggle.state(0);
    screen->run_for(30);
    const int32_t x = toggle.knob_x();
    toggle.destroy();
    screen->run_for(100);
    EXPECT_EQ(toggle.knob_x(), x);
}

TEST_F(SlideSwitchTest, OptionIsKeptForTheOwner) {
    make(0);
    EXPECT_EQ(toggle.option(), 0);
    EXPECT_EQ(toggle.option(7), 7);
    EXPECT_EQ(toggle.option(), 7);
}

TEST_F(SlideSwitchTest, Looks) {
    make(1);
    SlideSwitch off;
    ASSERT_TRUE(off.create(window.handle(), Rect{100, 40, 60, 32}, 0));
    SlideSwitch sliding;
    ASSERT_TRUE(sliding.create(window.handle(), Rect{180, 40, 60, 32}, 0));
    sliding.state(1);
    screen->run_for(100);
    move_to(130, 56);  // hover the off switch
    EXPECT_TRUE(matches_golden("slide_switches", composed_area(15, 35, 230, 42)));
}

}  // namespace
