#include "widgets/spinning_cover.h"

#include "control_host.h"
#include "golden_picture.h"
#include "pixel_colours.h"

namespace {



ImagePtr solid(int w, int h, uint32_t colour) {
    auto image = std::make_unique<Image>(w, h);
    image->clear(colour);
    return image;
}

// Red on the left half, blue on the right.
ImagePtr halves(int size) {
    auto image = solid(size, size, red);
    for (int y = 0; y < size; ++y)
        for (int x = size / 2; x < size; ++x) image->set_pixel(x, y, blue);
    return image;
}

class SpinningCoverTest : public ControlHost {
protected:
    uint32_t own(int x, int y) { return cover.back_buffer_dc()->pixel(x, y); }
    void ticks(int n) { screen->run_for(static_cast<int64_t>(n) * 20); }

    SpinningCover cover;
};

TEST_F(SpinningCoverTest, TheAngleStepsOnTheClockUntilStopped) {
    ASSERT_TRUE(cover.create(window.handle(), {10, 10, 220, 220}, halves(220), true, CoverShape::Plain, true));
    EXPECT_EQ(cover.angle(), 0);
    EXPECT_FALSE(cover.running());
    ticks(5);
    EXPECT_EQ(cover.angle(), 0);  // create does not start it

    cover.set_rotating(false);
    EXPECT_TRUE(cover.running());
    ticks(10);
    EXPECT_EQ(cover.angle(), 10);

    cover.set_rotating(true);
    EXPECT_FALSE(cover.running());
    ticks(10);
    EXPECT_EQ(cover.angle(), 10);  // stopping keeps the angle

    cover.set_rotating(false);
    ticks(5);
    EXPECT_EQ(cover.angle(), 15);  // and starting goes on from it

    cover.set_rotating(false, 0);  // starting while turning: back to 1, direction kept
    EXPECT_EQ(cover.angle(), 1);
    EXPECT_EQ(cover.direction(), 1);
    ticks(3);
    EXPECT_EQ(cover.angle(), 4);
}

TEST_F(SpinningCoverTest, TurningDownWrapsBelowZero) {
    ASSERT_TRUE(cover.create(window.handle(), {10, 10, 100, 100}, halves(100), true, CoverShape::Plain, true, 50));
    cover.set_rotating(false, 0);
    screen->run_for(50 * 2);
    EXPECT_EQ(cover.angle(), 358);
}

TEST_F(SpinningCoverTest, TheDiscShowsTheTopLeftCornerTurnedClockwise) {
    auto picture = solid(300, 300, blue);
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 220; ++x) picture->set_pixel(x, y, red);
    ASSERT_TRUE(cover.create(window.handle(), {0, 0, 260, 260}, std::move(picture), true, CoverShape::Plain, true));
    EXPECT_EQ(own(110, 110), red);
    EXPECT_EQ(own(200, 110), red);  // only the top-left 220 x 220 pixels
    EXPECT_EQ(alpha_of(own(5, 5)), 0);  // cut to a circle
    EXPECT_EQ(alpha_of(own(240, 110)), 0);  // 220 across whatever the widget's size

    cover.set_picture(halves(220), true);
    EXPECT_EQ(own(50, 110), red);
    EXPECT_EQ(own(170, 110), blue);
    cover.set_rotating(false);
    ticks(90);  // a quarter turn clockwise: the left half goes to the top
    ASSERT_EQ(cover.angle(), 90);
    EXPECT_EQ(own(110, 40), red);
    EXPECT_EQ(own(110, 180), blue);
    EXPECT_EQ(shown_pixel(110, 40), red);
}

TEST_F(SpinningCoverTest, ASmallPictureLeavesTheRestOfTheDiscClear) {
    ASSERT_TRUE(cover.create(window.handle(), {0, 0, 220, 220}, solid(100, 100, red), true, CoverShape::Plain, true));
    EXPECT_EQ(own(60, 60), red);
    EXPECT_EQ(alpha_of(own(150, 150)), 0);
}

TEST_F(SpinningCoverTest, CircleKeepsItsCreationSizeAndRingsUnderThePointer) {
    ASSERT_TRUE(cover.create(window.handle(), {20, 20, 60, 60}, solid(60, 60, red), true, CoverShape::Circle));
    EXPECT_EQ(own(30, 30), red);
    EXPECT_EQ(alpha_of(own(6, 6)), 0);
    EXPECT_EQ(alpha_of(own(2, 30)), 0);  // the circle starts 5 pixels in
    const uint32_t edge = own(5, 30);
    move_to(50, 50);
    EXPECT_NE(own(5, 30), edge);
    EXPECT_GT(static_cast<uint8_t>(own(5, 30) >> 8), 100);  // green and blue from the white ring
    move_to(300, 250);
    EXPECT_EQ(own(5, 30), edge);

    cover.move_resize(std::nullopt, std::nullopt, 120, 120);
    cover.invalidate();
    EXPECT_EQ(own(30, 30), red);
    EXPECT_EQ(alpha_of(own(90, 90)), 0);  // still the circle of 60
}

TEST_F(SpinningCoverTest, PlainFillsItsCurrentSizeAndHasNoHoverLook) {
    ASSERT_TRUE(cover.create(window.handle(), {20, 20, 40, 40}, solid(4, 4, red)));
    EXPECT_EQ(own(0, 0), red);
    EXPECT_EQ(own(39, 39), red);
    cover.move_resize(std::nullopt, std::nullopt, 80, 80);
    cover.invalidate();
    EXPECT_EQ(own(79, 79), red);
    move_to(40, 40);
    EXPECT_EQ(own(5, 30), red);
}

TEST_F(SpinningCoverTest, DestroyStopsTheTimerAndARefusedCreateLeavesThePicture) {
    ASSERT_TRUE(cover.create(window.handle(), {10, 10, 100, 100}, halves(100), true, CoverShape::Plain, true));
    cover.set_rotating(false);
    ticks(3);
    cover.destroy();
    EXPECT_FALSE(cover.running());
    ticks(1);  // the area left behind reaches the screen
    screen->clear_captures();
    ticks(20);
    EXPECT_TRUE(screen->captures().empty());
    EXPECT_EQ(cover.angle(), 3);

    SpinningCover other;
    ASSERT_TRUE(other.create(window.handle(), {10, 10, 100, 100}, halves(100)));
    ImagePtr kept = solid(4, 4, blue);
    EXPECT_FALSE(other.create(window.handle(), {10, 10, 100, 100}, std::move(kept)));
    EXPECT_NE(kept, nullptr);
}

TEST_F(SpinningCoverTest, GoldenLooks) {
    SpinningCover disc, circle, plain;
    auto quarters = halves(220);
    for (int y = 110; y < 220; ++y)
        for (int x = 0; x < 110; ++x) quarters->set_pixel(x, y, 0xFF20C040);
    ASSERT_TRUE(disc.create(window.handle(), {0, 0, 220, 220}, std::move(quarters), true, CoverShape::Plain, true));
    disc.set_rotating(false);
    ticks(30);
    ASSERT_TRUE(circle.create(window.handle(), {230, 10, 60, 60}, halves(60), true, CoverShape::Circle));
    ASSERT_TRUE(plain.create(window.handle(), {230, 80, 60, 40}, halves(8)));
    move_to(260, 40);
    EXPECT_TRUE(matches_golden("spinning_covers", composed_area(0, 0, 300, 225)));
}

}  // namespace
