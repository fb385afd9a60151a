#include "widgets/picture_button.h"

#include "control_host.h"
#include "golden_picture.h"
#include "pixel_colours.h"

namespace {

constexpr uint32_t yellow = 0xFFFFFF00;
constexpr uint32_t cyan = 0xFF00FFFF;

class PictureButtonTest : public ControlHost {
protected:
    uint32_t shown(int x = 20, int y = 15) { return button.back_buffer_dc()->pixel(x, y); }

    PictureButton button;  // at (20, 20), 40 x 30
};

TEST_F(PictureButtonTest, StatesFollowThePointerAndTheButton) {
    ASSERT_TRUE(button.create(window.handle(), {20, 20, 40, 30}, solid_png(4, 4, red), solid_png(4, 4, blue)));
    EXPECT_EQ(button.picture_state(), PictureButtonState::Normal);
    EXPECT_EQ(shown(), red);
    EXPECT_EQ(shown(0, 0), red);  // stretched over the whole widget
    EXPECT_EQ(shown(39, 29), red);

    struct Step {
        const char* action;
        std::function<void()> act;
        PictureButtonState state;
        uint32_t colour;
    };
    const Step steps[] = {
        {"enter", [&] { move_to(40, 35); }, PictureButtonState::Hover, blue},
        {"press", [&] { press(); }, PictureButtonState::Pressed, red},
        {"release", [&] { release(); }, PictureButtonState::Hover, blue},
        {"leave", [&] { move_to(200, 200); }, PictureButtonState::Normal, red},
        {"press again inside, later than a double click",
         [&] {
             screen->advance_clock(1000);
             move_to(40, 35);
             press();
         },
         PictureButtonState::Pressed, red},
        {"leave while held: no capture", [&] { move_to(200, 200); }, PictureButtonState::Normal, red},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(button.picture_state(), step.state) << step.action;
        EXPECT_EQ(shown(), step.colour) << step.action;
        EXPECT_EQ(composed_pixel(40, 35), step.colour) << step.action;
    }
    release();
}

TEST_F(PictureButtonTest, WithoutAHoverPictureNothingShowsUnderThePointer) {
    ASSERT_TRUE(button.create(window.handle(), {20, 20, 40, 30}, solid_png(4, 4, red)));
    move_to(40, 35);
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(composed_pixel(40, 35), background_pixel(40, 35));
    move_to(200, 200);
    EXPECT_EQ(shown(), red);
}

TEST_F(PictureButtonTest, ClicksReachTheApplicationAndThePressTakesTheFocus) {
    ASSERT_TRUE(button.create(window.handle(), {20, 20, 40, 30}, solid_png(4, 4, red)));
    std::vector<std::pair<NotifyCode, int32_t>> heard;
    button.set_event_callback([&](int32_t, Handle widget, NotifyCode code, int32_t a1, int32_t, int32_t, int32_t,
                                  int32_t) {
        EXPECT_EQ(widget, button.handle());
        if (code == NotifyCode::Click) heard.emplace_back(code, a1);
        return 0;
    });
    EXPECT_FALSE(button.has_focus());
    click_at(25, 30);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].second, platform::pack_point(5, 10));
    EXPECT_TRUE(button.has_focus());
    EXPECT_FALSE(button.create(window.handle(), {0, 0, 5, 5}, solid_png(4, 4, blue)));
    EXPECT_EQ(button.rect(), (Rect{20, 20, 40, 30}));
}

TEST_F(PictureButtonTest, ASecondQuickPressIsADoubleClickAndPressesNothing) {
    ASSERT_TRUE(button.create(window.handle(), {20, 20, 40, 30}, solid_png(4, 4, red), solid_png(4, 4, blue)));
    std::vector<NotifyCode> heard;
    button.set_event_callback([&](int32_t, Handle, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
        if (code != NotifyCode::MouseMove) heard.push_back(code);
        return 0;
    });
    click_at(40, 35);
    press();
    EXPECT_EQ(button.picture_state(), PictureButtonState::Hover);
    release();
    EXPECT_EQ(heard, (std::vector<NotifyCode>{NotifyCode::MouseEnter, NotifyCode::LeftDown, NotifyCode::LeftUp,
                                              NotifyCode::Click, NotifyCode::LeftDoubleClick, NotifyCode::LeftUp}));
}

TEST_F(PictureButtonTest, NewPicturesReplaceOnlyWhatIsGivenAndThePressedOneFollows) {
    ASSERT_TRUE(button.create(window.handle(), {20, 20, 40, 30}, solid_png(4, 4, red), solid_png(4, 4, blue)));
    button.set_images("", "");
    EXPECT_EQ(shown(), red);
    button.set_images(solid_png(4, 4, yellow), "");
    EXPECT_EQ(shown(), yellow);
    move_to(40, 35);
    EXPECT_EQ(shown(), blue);
    button.set_images("", solid_png(4, 4, cyan));
    EXPECT_EQ(shown(), cyan);
    press();
    EXPECT_EQ(shown(), yellow);  // the new normal picture, not the one it was created with
    release();
}

TEST_F(PictureButtonTest, DestroyDropsThePictures) {
    ASSERT_TRUE(button.create(window.handle(), {20, 20, 40, 30}, solid_png(4, 4, red)));
    button.destroy();
    EXPECT_EQ(button.picture_state(), PictureButtonState::None);
    EXPECT_EQ(composed_pixel(40, 35), background_pixel(40, 35));
    // A destroyed button can be created again.
    EXPECT_TRUE(button.create(window.handle(), {20, 20, 40, 30}, solid_png(4, 4, blue)));
    EXPECT_EQ(shown(), blue);
}

TEST_F(PictureButtonTest, GoldenStretchedStates) {
    // A picture with a frame shows how it is stretched over the button.
    Image framed(10, 10);
    framed.clear(0xFF3060C0);
    for (int i = 0; i < 10; ++i) {
        framed.set_pixel(i, 0, 0xFFFFFFFF);
        framed.set_pixel(i, 9, 0xFFFFFFFF);
        framed.set_pixel(0, i, 0xFFFFFFFF);
        framed.set_pixel(9, i, 0xFFFFFFFF);
    }
    PictureButton normal, hovered;
    ASSERT_TRUE(normal.create(window.handle(), {10, 10, 40, 23}, image_to_bytes(&framed)));
    ASSERT_TRUE(hovered.create(window.handle(), {60, 10, 23, 23}, image_to_bytes(&framed), solid_png(4, 4, red)));
    move_to(70, 20);
    EXPECT_TRUE(matches_golden("picture_buttons", composed_area(0, 0, 95, 45)));
}

}  // namespace
