#include "widgets/scroll_bar.h"

#include "control_host.h"
#include "golden_picture.h"
#include "notices.h"

namespace {

// A 12 x 400 bar at (50, 0) whose listener records its notifications.
class ScrollBarTest : public ControlHost {
protected:
    void make(ScrollBarOptions options = {}) {
        window.move_resize(std::nullopt, std::nullopt, 400, 420);
        ASSERT_TRUE(host_widget.attach_to(window.handle(), Rect{300, 0, 10, 10}));
        ASSERT_TRUE(bar.create(window.handle(), Rect{50, 0, 12, 400}, options));
        bar.set_listener(host_widget.handle());
        bar.set_event_callback([this](int32_t, Handle, NotifyCode code, int32_t a1, int32_t, int32_t, int32_t, int32_t) {
            if (code == NotifyCode::ValueChanged) values.push_back(a1);
            if (code == NotifyCode::Wheel) ++wheels;
            return 0;
        });
    }

    std::vector<std::string> log;
    Probe host_widget{"host", log};
    ScrollBar bar;
    std::vector<int32_t> values;
    int wheels = 0;
};

TEST_F(ScrollBarTest, CreateClampsThePosition) {
    make({.position = 500});
    EXPECT_EQ(bar.position(), 100);
    ScrollBar low;
    ASSERT_TRUE(low.create(window.handle(), Rect{0, 0, 12, 100}, {.position = -5}));
    EXPECT_EQ(low.position(), 0);
    EXPECT_FALSE(low.create(window.handle(), Rect{0, 0, 12, 100}));
    ScrollBar inverted;
    ASSERT_TRUE(inverted.create(window.handle(), Rect{0, 0, 12, 100}, {.minimum = 10, .maximum = 0, .position = 3}));
    EXPECT_EQ(inverted.maximum(), 10);
    EXPECT_EQ(inverted.position(), 10);
}

TEST_F(ScrollBarTest, BoundsAndPositionSetters) {
    make({.position = 70});
    EXPECT_EQ(bar.maximum(40), 40);
    EXPECT_EQ(bar.position(), 40);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(bar.maximum(-1), 40);  // below the minimum: refused
    EXPECT_EQ(bar.minimum(50), 0);   // above the maximum: refused
    EXPECT_EQ(bar.position(40), 40);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(bar.maximum(100), 100);
    bar.position(20);
    values.clear();
    EXPECT_EQ(bar.position(150), 100);
    EXPECT_EQ(values, (std::vector<int32_t>{100}));
    EXPECT_EQ(bar.colour(false, false, true), 0xFFFFFF);
    bar.set_colours(0x112233, std::nullopt, 0x445566);
    EXPECT_EQ(bar.colour(true), 0x112233);
    EXPECT_EQ(bar.colour(false, true), 0);
    EXPECT_EQ(bar.colour(false, false, true), 0x445566);
    EXPECT_EQ(bar.colour(false), 0);
}

TEST_F(ScrollBarTest, DragMapsToPositions) {
    make({.maximum = 200, .position = 50});
    EXPECT_EQ(bar.thumb_rect(), (RectF{0, 50, 12, 200}));
    move_to(56, 100);
    press();
    EXPECT_EQ(values, (std::vector<int32_t>{50}));  // the press reports the unchanged position
    values.clear();
    move_to(56, 130);
    EXPECT_EQ(bar.position(), 80);
    EXPECT_EQ(values, (std::vector<int32_t>{80, 80}));  // the change, then once more
    move_to(56, 600);  // far below the bar: still captured
    EXPECT_EQ(bar.position(), 200);
    move_to(56, -300);
    EXPECT_EQ(bar.position(), 0);
    values.clear();
    release();
    EXPECT_TRUE(values.empty());
    move_to(56, 200);
    EXPECT_EQ(bar.position(), 0);  // no drag without the button
}

TEST_F(ScrollBarTest, LongRangeCoversTheWholeRangeOverTheTrack) {
    make({.maximum = 1000, .position = 0});
    EXPECT_EQ(bar.thumb_rect(), (RectF{0, 0, 12, 50}));
    move_to(56, 10);
    press();
    move_to(56, 10 + 168);
    EXPECT_EQ(bar.position(), 500);
    move_to(56, 10 + 336);
    EXPECT_EQ(bar.position(), 1000);
    release();
    EXPECT_EQ(bar.thumb_rect(), (RectF{0, 350, 12, 50}));
}

TEST_F(ScrollBarTest, EmptyRangeNeverMoves) {
    make({.maximum = 0});
    EXPECT_EQ(bar.thumb_rect(), (RectF{0, 0, 12, 400}));
    move_to(56, 99);
    move_to(56, 100);
    EXPECT_TRUE(cursor_shown(*screen, CursorKind::Hand));
    press();
    move_to(56, 180);
    release();
    EXPECT_EQ(bar.position(), 0);
}

TEST_F(ScrollBarTest, HorizontalBarsDragAlongXAndStyleThreePaintsNothing) {
    make();
    ScrollBar flat;
    ASSERT_TRUE(flat.create(window.handle(), Rect{100, 20, 200, 10},
                            {.maximum = 100, .position = 10, .orientation = 2, .thumb_colour = 0xE02020}));
    EXPECT_EQ(flat.thumb_rect(), (RectF{10, 0, 100, 10}));
    move_to(100 + 50, 25);
    press();
    move_to(100 + 20, 25);  // left of where the press was
    EXPECT_EQ(flat.position(), 0);
    move_to(100 + 90, 25);
    EXPECT_EQ(flat.position(), 50);
    release();
    ScrollBar hidden;
    ASSERT_TRUE(hidden.create(window.handle(), Rect{100, 300, 200, 10},
                              {.orientation = 3, .thumb_colour = 0xE02020, .track_colour = 0xFFFFFF}));
    EXPECT_EQ(composed_pixel(150, 305), background_pixel(150, 305));
}

TEST_F(ScrollBarTest, WheelReachesTheListenerAndLeavesThePosition) {
    make({.position = 30});
    move_to(56, 100);
    press();
    release();
    log.clear();
    screen->wheel(-240);
    platform::pump_pending();
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"host:Child(15)"}));
    EXPECT_EQ(bar.position(), 30);
}

TEST_F(ScrollBarTest, TrackShowsOnHoverOnly) {
    make({.position = 0, .thumb_colour = 0x0000FF, .hover_thumb_colour = 0x00FF00, .track_colour = 0xFFFFFF,
          .track_on_hover_only = true});
    const uint32_t track_before = composed_pixel(56, 390);
    EXPECT_EQ(track_before, background_pixel(56, 390));
    move_to(56, 390);
    EXPECT_NE(composed_pixel(56, 390), background_pixel(56, 390));
    move_to(200, 200);
    EXPECT_EQ(composed_pixel(56, 390), background_pixel(56, 390));
}

TEST_F(ScrollBarTest, Looks) {
    make({.maximum = 200, .position = 100, .thumb_colour = 0x2020E0, .hover_thumb_colour = 0xE02020,
          .track_colour = 0xFFFFFF, .rounded = true});
    ScrollBar square;
    ASSERT_TRUE(square.create(window.handle(), Rect{80, 0, 12, 400},
                              {.maximum = 1000, .position = 300, .thumb_colour = 0x2020E0}));
    ScrollBar flat;
    ASSERT_TRUE(flat.create(window.handle(), Rect{100, 20, 200, 10},
                            {.maximum = 100, .position = 50, .orientation = 2, .thumb_colour = 0xE02020}));
    move_to(56, 10);  // hover the rounded one
    EXPECT_TRUE(matches_golden("scroll_bars", composed_area(40, 0, 260, 400)));
}

}  // namespace
