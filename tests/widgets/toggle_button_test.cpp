#include "widgets/toggle_button.h"

#include "control_host.h"
#include "golden_picture.h"
#include "pixel_colours.h"

namespace {

constexpr ARGB orange_red = ToggleButton::default_off_colour;
constexpr ARGB teal = ToggleButton::default_on_colour;

bool near_colour(uint32_t premultiplied, ARGB straight) {
    const uint32_t p = platform::unpremultiply(premultiplied);
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((straight >> shift) & 255)) > 12)
            return false;
    return (p >> 24) > 200;
}

class ToggleButtonTest : public ControlHost {
protected:
    bool create(int32_t state = 0) {
        return button.create(window.handle(), {20, 20, 160, 21}, "Scan hidden folders",
                             make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineCenter, std::nullopt, 13,
                                            0xFF303030),
                             state);
    }
    // The ring (rows 2-17), the white inside (rows 4-15) and the dot (rows 7-12) share x = 9.
    uint32_t ring() { return button.back_buffer_dc()->pixel(9, 3); }
    uint32_t inside() { return button.back_buffer_dc()->pixel(9, 5); }
    uint32_t dot() { return button.back_buffer_dc()->pixel(9, 10); }

    ToggleButton button;
};

TEST_F(ToggleButtonTest, ColoursPreviewOnHoverAndThePressToggles) {
    ASSERT_TRUE(create());
    struct Step {
        const char* action;
        std::function<void()> act;
        int32_t state;
        ARGB colour;
        bool dot;
    };
    const Step steps[] = {
        {"off at rest", [] {}, 0, orange_red, false},
        {"hover previews on", [&] { move_to(30, 30); }, 0, teal, false},
        {"press toggles, showing the old colour", [&] { press(); }, 1, orange_red, true},
        {"release shows the new state", [&] { release(); }, 1, teal, true},
        {"leave keeps it", [&] { move_to(300, 200); }, 1, teal, true},
        {"hover previews off", [&] { move_to(30, 30); }, 1, orange_red, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(button.state(), step.state) << step.action;
        EXPECT_EQ(button.current_colour(), step.colour) << step.action;
        EXPECT_TRUE(near_colour(ring(), step.colour)) << step.action;
        EXPECT_TRUE(near_colour(inside(), white)) << step.action;
        EXPECT_TRUE(near_colour(dot(), step.dot ? step.colour : white)) << step.action;
    }
}

TEST_F(ToggleButtonTest, APressReleasedOutsideStillToggles) {
    ASSERT_TRUE(create());
    move_to(30, 30);
    press();
    move_to(300, 200);
    release();
    EXPECT_EQ(button.state(), 1);
    EXPECT_TRUE(button.has_focus());
}

TEST_F(ToggleButtonTest, SetStateShowsItsColourAndOnlyOneHasTheDot) {
    ASSERT_TRUE(create(1));
    EXPECT_TRUE(near_colour(dot(), teal));
    EXPECT_EQ(button.state(0), 0);
    EXPECT_TRUE(near_colour(ring(), orange_red));
    EXPECT_TRUE(near_colour(dot(), white));
    EXPECT_EQ(button.state(5), 5);
    EXPECT_TRUE(near_colour(ring(), teal));
    EXPECT_TRUE(near_colour(dot(), white));
    EXPECT_EQ(button.state(), 5);
    EXPECT_FALSE(create());
}

TEST_F(ToggleButtonTest, OwnColoursAndDestroy) {
    ASSERT_TRUE(button.create(window.handle(), {20, 20, 160, 21}, "x", make_font_spec(), 0, 0xFF0000FF, 0xFF00FF00));
    EXPECT_TRUE(near_colour(ring(), 0xFF0000FF));
    button.state(1);
    EXPECT_TRUE(near_colour(ring(), 0xFF00FF00));
    button.destroy();
    EXPECT_EQ(button.state(), 0);
}

TEST_F(ToggleButtonTest, GoldenOffAndOn) {
    ToggleButton off, on;
    const FontSpec font = make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineCenter, std::nullopt, 13);
    ASSERT_TRUE(off.create(window.handle(), {10, 10, 150, 21}, "Scan subfolders", font, 0));
    ASSERT_TRUE(on.create(window.handle(), {10, 40, 150, 21}, "Scan hidden folders", font, 1));
    EXPECT_TRUE(matches_golden("toggle_buttons", composed_area(0, 0, 170, 70)));
}

}  // namespace
