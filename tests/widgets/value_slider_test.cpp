#include "widgets/value_slider.h"

#include "control_host.h"
#include "golden_picture.h"
#include "notices.h"

namespace {

// A 30 x 200 slider at (40, 20) over 0..30 starting at 12.
class ValueSliderTest : public ControlHost {
protected:
    void make(bool live) {
        ASSERT_TRUE(slider.create(window.handle(), Rect{40, 20, 30, 200},
                                  {.end1 = 30, .end2 = 0, .start = 12, .live_notify = live}));
        notices.listen(slider);
    }
    void at(int x, int y) { move_to(40 + x, 20 + y); }

    ValueSlider slider;
    Notices notices;
};

TEST_F(ValueSliderTest, CreateBuildsTheRangeAroundTheStart) {
    make(true);
    EXPECT_EQ(slider.set_maximum(), 30);
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.set_value(), 12);
    EXPECT_FLOAT_EQ(slider.thumb_y(), 71.2f);
    ValueSlider wide;
    ASSERT_TRUE(wide.create(window.handle(), Rect{100, 20, 30, 200}, {.end1 = 10, .end2 = 0, .start = 15}));
    EXPECT_EQ(wide.set_maximum(), 15);
    EXPECT_EQ(wide.set_value(), 15);
}

TEST_F(ValueSliderTest, LiveDragReportsWhileMoving) {
    make(true);
    at(10, 80);
    press();
    for (int y = 85; y <= 100; y += 5) at(10, y);  // the pointer stays on the thumb as it follows
    EXPECT_EQ(slider.set_value(), 15);
    EXPECT_FLOAT_EQ(slider.thumb_y(), 89);
    const size_t reported = notices.of(NotifyCode::ValueChanged).size();
    release();
    const auto values = notices.of(NotifyCode::ValueChanged);
    EXPECT_EQ(values.size(), reported);  // the release adds nothing
    EXPECT_EQ(values.back(), 15);
}

TEST_F(ValueSliderTest, DragToTheEndsReportsEachEndOnce) {
    make(true);
    at(10, 80);
    press();
    for (int y = 82; y <= 199; y += 2) at(10, y);  // inside the widget: leaving ends the drag  // the thumb follows down past the bottom
    EXPECT_EQ(slider.set_value(), 30);
    const auto at_bottom = notices.of(NotifyCode::ValueChanged);
    EXPECT_EQ(at_bottom.back(), 30);
    EXPECT_EQ(std::count(at_bottom.begin(), at_bottom.end(), 30), 1);
    for (int y = 198; y >= 0; y -= 2) at(10, y);
    EXPECT_EQ(slider.set_value(), 0);
    release();
}

TEST_F(ValueSliderTest, ReleaseReportsWhenNotLive) {
    make(false);
    at(10, 150);  // on the track, off the thumb
    press();
    release();
    EXPECT_EQ(notices.of(NotifyCode::ValueChanged), (std::vector<int32_t>{12}));
}

TEST_F(ValueSliderTest, LeavingTheThumbStopsTracking) {
    make(true);
    at(10, 80);
    press();
    at(10, 150);  // a jump off the thumb
    EXPECT_EQ(slider.set_value(), 12);
    at(10, 90);  // back on the thumb
    EXPECT_GT(slider.set_value(), 12);
    release();
}

TEST_F(ValueSliderTest, EmptyRangeAndOutOfRangeValues) {
    make(true);
    slider.set_maximum(0);
    slider.set_value(0);
    EXPECT_FLOAT_EQ(slider.thumb_y(), 0);
    at(10, 10);
    press();
    at(10, 40);
    release();
    EXPECT_EQ(slider.set_value(), 0);
    slider.set_maximum(30);
    slider.set_value(99);  // kept, but the thumb stays on the track
    EXPECT_EQ(slider.set_value(), 99);
    EXPECT_FLOAT_EQ(slider.thumb_y(), 178);
}

TEST_F(ValueSliderTest, WheelIsReportedAndLeavesTheValue) {
    make(true);
    at(10, 80);  // the press gives the slider the focus
    press();
    release();
    screen->wheel(-120);
    platform::pump_pending();
    EXPECT_EQ(notices.of(NotifyCode::Wheel), (std::vector<int32_t>{-1}));
    EXPECT_EQ(slider.set_value(), 12);
}

TEST_F(ValueSliderTest, Looks) {
    make(true);
    ValueSlider dragged;
    ASSERT_TRUE(dragged.create(window.handle(), Rect{100, 20, 30, 200},
                               {.end1 = 100, .start = 40, .accent_colour = 0xFFFF8040}));
    at(10, 80);  // hover the first
    move_to(110, 20 + 80);
    press();
    move_to(110, 20 + 90);
    EXPECT_TRUE(matches_golden("value_sliders", composed_area(35, 15, 100, 210)));
    release();
}

}  // namespace
