#include "widgets/two_state_picture.h"

#include "control_host.h"
#include "pixel_colours.h"

namespace {


class TwoStatePictureTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        put_skin_entry("\\a\\1.png", solid_png(98, 250, red), true);
        put_skin_entry("\\a\\0.png", solid_png(98, 250, blue));
    }
};

TEST(TwoStatePicturePlace, FixedNearTheMiddle) {
    EXPECT_EQ(TwoStatePicture::picture_x(300), 206);  // trunc(53 / 2) + 180
    EXPECT_EQ(TwoStatePicture::picture_x(240), 177);  // trunc(-7 / 2) = -3
    EXPECT_EQ(TwoStatePicture::picture_x(247), 180);
}

TEST_F(TwoStatePictureTest, OnlyStateOneShowsTheSecondPicture) {
    TwoStatePicture needle;
    ASSERT_TRUE(needle.create(window.handle(), {0, 0, 300, 280}));
    const Image& own = *needle.back_buffer_dc();
    EXPECT_EQ(own.pixel(206, 10), red);
    EXPECT_EQ(own.pixel(303, 10), 0u);
    EXPECT_EQ(own.pixel(205, 10), 0u);
    EXPECT_EQ(own.pixel(206, 249), red);
    EXPECT_EQ(own.pixel(206, 250), 0u);
    const std::pair<int32_t, uint32_t> states[] = {{1, blue}, {0, red}, {2, red}, {1, blue}, {-1, red}};
    for (auto [state, colour] : states) {
        needle.set_state(state);
        EXPECT_EQ(own.pixel(250, 100), colour) << state;
        EXPECT_EQ(shown_pixel(250, 100), colour) << state;  // on the screen at once
    }
}

TEST_F(TwoStatePictureTest, IsNotFocusable) {
    TwoStatePicture needle;
    ASSERT_TRUE(needle.create(window.handle(), {0, 0, 300, 280}));
    click_at(250, 100);
    EXPECT_FALSE(needle.has_focus());
    EXPECT_FALSE(needle.create(window.handle(), {0, 0, 300, 280}));
}

TEST_F(TwoStatePictureTest, MissingPicturesDrawNothing) {
    skin_resources.package.set_contents("empty");
    TwoStatePicture needle;
    ASSERT_TRUE(needle.create(window.handle(), {0, 0, 300, 280}));
    needle.set_state(1);
    EXPECT_EQ(needle.back_buffer_dc()->pixel(250, 100), 0u);
}

}  // namespace
