#include "widgets/skin_button.h"

#include <cmath>

#include "control_host.h"
#include "framework/cursors.h"
#include "golden_picture.h"
#include "pixel_colours.h"

namespace {

constexpr uint32_t green = 0xFF00FF00;
constexpr ARGB base = 0xFF1286B3;
constexpr ARGB hover = 0xFF800000;

TEST(ButtonDrawState, Rules) {
    struct Row {
        const char* rule;
        int32_t style;
        bool disabled;
        int32_t mouse_state;
        ButtonDrawState expected;
    };
    const Row rows[] = {
        {"away is normal", SkinButtonStyle::Boxed, false, 0, ButtonDrawState::Normal},
        {"over is hover", SkinButtonStyle::Boxed, false, 1, ButtonDrawState::Hover},
        {"pressed", SkinButtonStyle::Rounded, false, 2, ButtonDrawState::Pressed},
        {"disabled wins over the pointer", SkinButtonStyle::Rounded, true, 2, ButtonDrawState::Disabled},
        {"the picture style ignores the state", SkinButtonStyle::Picture, false, 1, ButtonDrawState::Disabled},
        {"menu items follow the pointer", MenuItemStyle::Normal, false, 1, ButtonDrawState::Hover},
    };
    for (const Row& r : rows) EXPECT_EQ(button_draw_state(r.style, r.disabled, r.mouse_state), r.expected) << r.rule;
}

class SkinButtonTest : public ControlHost {
protected:
    bool create(SkinButtonLook look, bool disabled = false) {
        return button.create(window.handle(), {20, 20, 100, 30}, WideText::from_utf16(u"OK"), look, true, disabled);
    }
    uint32_t own(int x, int y) { return button.back_buffer_dc()->pixel(x, y); }
    bool hand_shown_at(int x, int y) {
        move_to(x, y);
        move_to(x, y);  // the window shows the cursor a handler chose from the next move on
        return screen->shown_cursor() == cursor_for_kind(static_cast<int32_t>(CursorKind::Hand));
    }

    SkinButton button;
};

TEST_F(SkinButtonTest, MouseStateFollowsThePointerAndTheButton) {
    ASSERT_TRUE(create({.style = SkinButtonStyle::Boxed, .base_colour = base}));
    struct Step {
        const char* action;
        std::function<void()> act;
        int32_t mouse_state;
    };
    const Step steps[] = {
        {"enter", [&] { move_to(60, 35); }, 1},
        {"press", [&] { press(); }, 2},
        {"release", [&] { release(); }, 1},
        {"leave", [&] { move_to(300, 250); }, 0},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(button.mouse_state(), step.mouse_state) << step.action;
    }
}

TEST_F(SkinButtonTest, BoxedLooksByState) {
    ASSERT_TRUE(create({.style = SkinButtonStyle::Boxed, .base_colour = base}));
    EXPECT_EQ(own(0, 0), base);
    EXPECT_EQ(own(50, 2), base);
    move_to(60, 35);
    // A 1-pixel white frame of W - 1 x H - 1 over the base colour.
    EXPECT_EQ(own(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(own(99, 29), 0xFFFFFFFFu);
    EXPECT_EQ(own(50, 2), base);
    press();
    EXPECT_EQ(own(50, 2), 0xFFFFFFFFu);  // inverted: a white box
    release();
    button.disabled(true);
    EXPECT_EQ(platform::unpremultiply(own(50, 2)), 0x96808080u);
}

TEST_F(SkinButtonTest, RoundedPressedShowsTheBaseColour) {
    ASSERT_TRUE(create({.style = SkinButtonStyle::Rounded, .corner_radius = 6, .base_colour = base,
                        .hover_colour = hover}));
    EXPECT_EQ(own(10, 15), base);
    EXPECT_LT(own(0, 0) >> 24, 128u);  // a rounded corner
    move_to(60, 35);
    EXPECT_EQ(own(10, 15), hover);
    press();
    EXPECT_EQ(own(10, 15), base);
    release();
}

TEST_F(SkinButtonTest, PictureStyleChoosesByPointerAndSelection) {
    ASSERT_TRUE(create({.style = SkinButtonStyle::Picture,
                        .first_picture = solid_png(20, 10, red),
                        .second_picture = solid_png(20, 10, green)},
                       true));
    // y = (30 - 10) / 2 = 10.
    EXPECT_EQ(own(5, 15), red);
    EXPECT_EQ(own(5, 9), 0u);
    EXPECT_EQ(own(25, 15), 0u);
    button.selected(1);  // disabled, and still it shows the selected picture
    EXPECT_EQ(own(5, 15), green);
    button.selected(0);
    button.disabled(false);
    move_to(25, 35);
    EXPECT_EQ(own(5, 15), green);
    press();
    EXPECT_EQ(own(5, 15), red);  // no pressed picture
    release();
    move_to(300, 250);
    button.selected(1);
    EXPECT_EQ(own(5, 15), green);  // no third picture: the second
    button.destroy();
    ASSERT_TRUE(create({.style = SkinButtonStyle::Picture,
                        .first_picture = solid_png(20, 10, red),
                        .second_picture = solid_png(20, 10, green),
                        .third_picture = solid_png(20, 10, blue)}));
    button.selected(1);
    EXPECT_EQ(own(5, 15), blue);
}

TEST_F(SkinButtonTest, SettersKeepWhatTheyAreNotGiven) {
    ASSERT_TRUE(create({.style = SkinButtonStyle::Rounded, .base_colour = base, .hover_colour = hover,
                        .first_picture = solid_png(4, 4, red), .second_picture = solid_png(4, 4, green)}));
    button.set_colours(0, 0xFF00FF00);
    EXPECT_EQ(own(10, 15), base);
    move_to(60, 35);
    EXPECT_EQ(own(10, 15), 0xFF00FF00u);
    move_to(300, 250);

    EXPECT_EQ(button.style(), SkinButtonStyle::Rounded);
    EXPECT_EQ(button.style(SkinButtonStyle::Picture), SkinButtonStyle::Picture);
    EXPECT_EQ(own(0, 14), red);
    button.set_images("", "");
    EXPECT_EQ(own(0, 14), 0u);  // the first picture is gone
    button.selected(1);
    EXPECT_EQ(own(0, 15), green);  // the second stayed; without a first picture y = 30 / 2
    EXPECT_EQ(button.selected(), 1);
}

TEST_F(SkinButtonTest, TileShowsItsPictureOnlyAtRest) {
    ASSERT_TRUE(create({.style = SkinButtonStyle::Tile, .first_picture = solid_png(4, 4, red)}));
    EXPECT_EQ(own(50, 3), red);  // stretched into (0, -10, W - 1, H - 1)
    EXPECT_EQ(own(99, 3), 0u);
    move_to(60, 35);
    // Hovered: the overlay at strength 0.5 (white at alpha 32), no picture.
    EXPECT_NEAR(static_cast<int>(own(50, 10) >> 24), 32, 2);
    move_to(300, 250);
    button.selected(1);
    EXPECT_NEAR(static_cast<int>(own(50, 10) >> 24), 64, 2);
    move_to(60, 35);
    EXPECT_NEAR(static_cast<int>(own(50, 10) >> 24), 64, 2);  // selected wins over the pointer
}

TEST_F(SkinButtonTest, SelectedAccentRowHasItsBarAndNoPicture) {
    ASSERT_TRUE(create({.style = SkinButtonStyle::AccentRow, .selected_colour = 0xFF202020,
                        .first_picture = solid_png(6, 6, green)}));
    EXPECT_EQ(own(90, 7), green);  // the first picture at (W - 12, 5)
    button.selected(1);
    EXPECT_EQ(platform::unpremultiply(own(4, 15)) >> 24, 0xFFu);
    EXPECT_GT((platform::unpremultiply(own(4, 15)) >> 16) & 255, 150u);  // the red accent bar over the row fill
    EXPECT_EQ(own(20, 15), 0xFF202020u);
    EXPECT_EQ(own(90, 7), 0xFF202020u);
}

TEST_F(SkinButtonTest, UnknownStylesDrawNothingNotEvenTheCaption) {
    ASSERT_TRUE(create({.style = 15}));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(own(x, y), 0u) << x << "," << y;
}

TEST_F(SkinButtonTest, HandCursorOnlyMoreThanOnePixelInside) {
    ASSERT_TRUE(create({.style = SkinButtonStyle::Boxed}));
    EXPECT_TRUE(hand_shown_at(60, 35));
    EXPECT_FALSE(hand_shown_at(21, 35));  // x = 1 inside the button
    EXPECT_FALSE(hand_shown_at(60, 21));
    EXPECT_TRUE(hand_shown_at(22, 22));
}

TEST_F(SkinButtonTest, ClicksReachTheApplicationAndAFocusLossRepaints) {
    ASSERT_TRUE(create({.style = SkinButtonStyle::Boxed}));
    int clicks = 0;
    button.set_event_callback([&](int32_t, Handle, NotifyCode code, int32_t, int32_t, int32_t, int32_t, int32_t) {
        clicks += code == NotifyCode::Click;
        return 0;
    });
    click_at(60, 35);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button.has_focus());
    EXPECT_FALSE(create({}));
}

TEST_F(SkinButtonTest, FontAndDestroy) {
    ASSERT_TRUE(create({}));
    EXPECT_EQ(button.font().size, 14);
    EXPECT_EQ(button.font().style, FontStyleBit::AlignCenter | FontStyleBit::LineCenter);
    EXPECT_EQ(button.font(make_font_spec(0, std::nullopt, 20)).size, 20);
    button.destroy();
    EXPECT_EQ(button.style(), 0);
    EXPECT_EQ(button.mouse_state(), 0);
    EXPECT_EQ(button.selected(), 0);
}

TEST_F(SkinButtonTest, OutlineStrengthScalesEveryAlpha) {
    ASSERT_TRUE(create({.style = SkinButtonStyle::Tile}));
    for (float k : {1.0f, 0.75f, 0.5f}) {
        Image picture(40, 40);
        platform::Graphics g(picture);
        button.draw_outline(g, k, 40, 40);
        g.flush();
        const uint32_t fill = picture.straight_pixel(20, 20);
        EXPECT_NEAR(static_cast<int>(fill >> 24), static_cast<int>(std::lround(64 * k)), 1) << k;
    }
}

TEST_F(SkinButtonTest, PaintFrameWipesBetweenStatePictures) {
    ASSERT_TRUE(button.create(window.handle(), {20, 20, 30, 30}, {},
                              {.style = SkinButtonStyle::Picture, .first_picture = solid_png(20, 20, red),
                               .second_picture = solid_png(20, 20, green), .wipe_direction = 1}));
    move_to(35, 35);  // previous state 0, now 1: the hover picture grows from the left
    Image picture(30, 30);
    platform::Graphics g(picture);
    button.paint_frame(g, 51);  // p = 20 * 51 / 255 = 4
    g.flush();
    // The box is ((30 - 20) / 2, (30 - 20) / 2) = (5, 5), 20 x 20.
    EXPECT_EQ(picture.pixel(6, 15), green);
    EXPECT_EQ(picture.pixel(10, 15), red);
    EXPECT_EQ(picture.pixel(2, 15), 0u);

    move_to(300, 250);  // from 1 back to 0: the hover picture shrinks to the left
    Image leaving(30, 30);
    platform::Graphics l(leaving);
    button.paint_frame(l, 51);  // p = 20 * (255 - 51) / 255 = 16
    l.flush();
    EXPECT_EQ(leaving.pixel(18, 15), green);
    EXPECT_EQ(leaving.pixel(22, 15), red);
}

TEST_F(SkinButtonTest, PaintFrameWipesVerticallyAndOnlyForPictures) {
    ASSERT_TRUE(button.create(window.handle(), {20, 20, 30, 30}, {},
                              {.style = SkinButtonStyle::Picture, .first_picture = solid_png(20, 20, red),
                               .second_picture = solid_png(20, 20, green), .wipe_direction = 2}));
    move_to(35, 35);
    Image picture(30, 30);
    picture.clear(blue);
    platform::Graphics g(picture);
    button.paint_frame(g, 128);  // p = round(20 * 128 / 255) = 10
    g.flush();
    EXPECT_EQ(picture.pixel(15, 12), green);
    EXPECT_EQ(picture.pixel(15, 17), red);
    EXPECT_EQ(picture.pixel(2, 2), blue);  // outside the box nothing changes

    button.style(SkinButtonStyle::Boxed);
    Image other(30, 30);
    other.clear(blue);
    platform::Graphics o(other);
    button.paint_frame(o, 128);
    o.flush();
    EXPECT_EQ(other.pixel(15, 15), blue);
}

// Every style in its states, drawn by draw_button into pictures of its own.
TEST_F(SkinButtonTest, GoldenLooks) {
    const std::string icon = solid_png(16, 16, 0xFFE0C020);
    const int32_t styles[] = {SkinButtonStyle::Rounded,   SkinButtonStyle::Boxed,    SkinButtonStyle::Tile,
                              SkinButtonStyle::AccentRow, SkinButtonStyle::BarRow,   SkinButtonStyle::IconText,
                              SkinButtonStyle::IconUnderText, MenuItemStyle::Normal, MenuItemStyle::Separator,
                              MenuItemStyle::Label};
    const ButtonDrawState states[] = {ButtonDrawState::Disabled, ButtonDrawState::Normal, ButtonDrawState::Hover,
                                      ButtonDrawState::Pressed};
    constexpr int cell_w = 100, cell_h = 30;
    Image sheet(cell_w * 4, cell_h * 10);
    sheet.clear(0xFF304050);
    int row = 0;
    for (int32_t style : styles) {
        SkinButton b;
        ASSERT_TRUE(b.create(window.handle(), {0, 0, cell_w, cell_h}, WideText::from_utf16(u"Play"),
                             {.style = style, .corner_radius = 6, .first_picture = icon, .second_picture = icon},
                             false));
        for (int col = 0; col < 4; ++col) {
            Image cell(cell_w, cell_h);
            platform::Graphics g(cell);
            FontSpec font_spec = b.font();
            const TextStyle caption = make_text_style(font_spec);
            b.draw_button(g, states[col], caption, WideText::from_utf16(u"Play"));
            g.flush();
            platform::Graphics s(sheet);
            s.draw_image(cell, static_cast<float>(col * cell_w), static_cast<float>(row * cell_h));
            s.flush();
        }
        ++row;
    }
    EXPECT_TRUE(matches_golden("skin_button_looks", sheet));
}

}  // namespace
