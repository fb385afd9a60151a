#include "widgets/marquee_label.h"

#include "control_host.h"
#include "golden_picture.h"
#include "pixel_colours.h"

namespace {


WideText text_of(const char16_t* units) { return WideText::from_utf16(units); }

FontSpec label_font(FontStyleBits style = FontStyleBit::AlignNear | FontStyleBit::LineCenter) {
    return make_font_spec(style, std::nullopt, 13, 0xFFFFFFFF);
}

// Pixels of the label's own picture that are reddish (the hover colour).
int reddish_pixels(const Image& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t c = picture.straight_pixel(x, y);
            if ((c >> 24) > 60 && ((c >> 16) & 255) > 200 && ((c >> 8) & 255) < 60) ++count;
        }
    return count;
}

class MarqueeLabelTest : public ControlHost {
protected:
    static constexpr int32_t interval = 30;
    const WideText long_text = text_of(u"A title far too long for its little label");

    bool create_scrolling(int32_t width = 60) {
        return label.create(window.handle(), {20, 20, width, 20}, long_text, LabelFrame::None, label_font(), interval);
    }
    void ticks(int n) { screen->run_for(static_cast<int64_t>(n) * interval); }

    MarqueeLabel label;
};

TEST_F(MarqueeLabelTest, ScrollsOnlyWhenTheTextIsWiderThanTheLabel) {
    MarqueeLabel fits;
    ASSERT_TRUE(fits.create(window.handle(), {20, 60, 300, 20}, text_of(u"Short"), LabelFrame::None, label_font(),
                            interval));
    EXPECT_FALSE(fits.scrolling());
    ASSERT_TRUE(create_scrolling());
    EXPECT_TRUE(label.scrolling());
    EXPECT_GT(label.text_width(), 60);
    ticks(101);
    EXPECT_EQ(label.scroll().offset, 1);
    EXPECT_EQ(fits.scroll().offset, 0);
    ticks(20);
    EXPECT_EQ(label.scroll().offset, 21);
}

TEST_F(MarqueeLabelTest, APassWrapsAroundToThePause) {
    ASSERT_TRUE(create_scrolling());
    const int32_t t = label.text_width();
    ticks(100 + t);
    EXPECT_EQ(label.scroll().offset, t);
    // At offset T the copy starts at x 0: the picture equals the one at rest.
    const Image at_end = cut_out(*label.back_buffer_dc(), 0, 0, 60, 20);
    ticks(1);
    EXPECT_EQ(label.scroll().offset, 0);
    EXPECT_EQ(label.scroll().moving, 0);
    const Image at_rest = cut_out(*label.back_buffer_dc(), 0, 0, 60, 20);
    EXPECT_TRUE(matches_golden("marquee_rest", at_rest));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(at_end.pixel(x, y), at_rest.pixel(x, y)) << x << "," << y;
}

TEST_F(MarqueeLabelTest, TheTextMovesOnTheScreenAndStopsOnDestroy) {
    ASSERT_TRUE(create_scrolling());
    ticks(101 + 10);
    const size_t presents = screen->captures().size();
    EXPECT_TRUE(matches_golden("marquee_offset_11", composed_area(20, 20, 60, 20)));
    label.destroy();
    ticks(1);  // the area left behind reaches the screen
    screen->clear_captures();
    ticks(50);
    EXPECT_TRUE(screen->captures().empty());
    EXPECT_EQ(label.scroll().offset, 11);
    EXPECT_GT(presents, 0u);
    EXPECT_EQ(composed_pixel(40, 30), background_pixel(40, 30));
}

TEST_F(MarqueeLabelTest, OwnSetTextLaysOutAgainButTheBaseOneDoesNot) {
    ASSERT_TRUE(create_scrolling());
    label.set_text_ansi("Hi");
    EXPECT_TRUE(label.scrolling());  // still the old text's picture
    label.set_text(text_of(u"Hi"));
    EXPECT_FALSE(label.scrolling());
    const int32_t offset = label.scroll().offset;
    ticks(200);
    EXPECT_EQ(label.scroll().offset, offset);  // no timer left
    label.set_text(long_text);
    EXPECT_TRUE(label.scrolling());
}

// The elapsed time is set again every progress tick and changes once a second.
TEST_F(MarqueeLabelTest, TheTextItShowsAlreadyIsShownOnceNewTextsAndFontsAgain) {
    ASSERT_TRUE(label.create(window.handle(), {20, 20, 60, 20}, text_of(u"00:04"), LabelFrame::None, label_font(), 0));
    label.set_text(text_of(u"00:05"));
    ticks(1);
    screen->clear_captures();
    for (int tick = 0; tick < 5; ++tick) label.set_text(text_of(u"00:05"));
    ticks(1);
    EXPECT_TRUE(screen->captures().empty());
    label.set_text(text_of(u"00:06"));
    ticks(1);
    EXPECT_EQ(screen->captures().size(), 1u);
    const Image small = cut_out(*label.back_buffer_dc(), 0, 0, 60, 20);
    const int32_t small_width = label.text_width();
    label.font(make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineCenter, std::nullopt, 18, 0xFFFFFFFF));
    label.set_text(text_of(u"00:06"));
    EXPECT_GT(label.text_width(), small_width);
    const Image large = cut_out(*label.back_buffer_dc(), 0, 0, 60, 20);
    int differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) differing += large.pixel(x, y) != small.pixel(x, y);
    EXPECT_GT(differing, 0);
}

// Widened until its text fits, a label mid-pass stands still: the new
// layout draws the still text at once, not at someone else's repaint.
TEST_F(MarqueeLabelTest, ALayoutThatStopsTheMarqueeShowsTheStillTextAtOnce) {
    ASSERT_TRUE(create_scrolling());
    ticks(101 + 20);
    ASSERT_EQ(label.scroll().offset, 21);
    label.move_resize(std::nullopt, std::nullopt, 360);
    ASSERT_TRUE(label.scrolling());
    label.layout_text();
    EXPECT_FALSE(label.scrolling());
    MarqueeLabel still;
    ASSERT_TRUE(still.create(window.handle(), {20, 60, 360, 20}, long_text, LabelFrame::None, label_font(), 0));
    still.invalidate();  // on the screen too
    int differing = 0, unshown = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 360; ++x) {
            differing += label.back_buffer_dc()->pixel(x, y) != still.back_buffer_dc()->pixel(x, y);
            unshown += shown_pixel(20 + x, 20 + y) != shown_pixel(20 + x, 60 + y);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(unshown, 0);
}

TEST_F(MarqueeLabelTest, IntervalZeroNeverScrolls) {
    ASSERT_TRUE(label.create(window.handle(), {20, 20, 60, 20}, long_text, LabelFrame::Box, label_font(), 0));
    EXPECT_FALSE(label.scrolling());
    label.set_text(text_of(u"Another title far too long for the label"));
    EXPECT_FALSE(label.scrolling());
    EXPECT_GT(label.text_width(), 60);  // measured when asked
    ticks(300);
    EXPECT_EQ(label.scroll().offset, 0);
}

TEST_F(MarqueeLabelTest, FramesAndTheHoverColourBelongToAStaticLabel) {
    MarqueeLabel box, pill;
    ASSERT_TRUE(box.create(window.handle(), {20, 20, 120, 24}, text_of(u"Box"), LabelFrame::Box, label_font(), 0,
                           true, false, true));
    ASSERT_TRUE(pill.create(window.handle(), {20, 60, 120, 24}, text_of(u"Pill"), LabelFrame::Pill, label_font(), 0));
    EXPECT_EQ(box.back_buffer_dc()->straight_pixel(0, 10), 0xFF19B5F0u);
    EXPECT_EQ(box.back_buffer_dc()->straight_pixel(119, 10), 0xFF19B5F0u);  // the frame's centre line is w - 1
    EXPECT_EQ(alpha_of(pill.back_buffer_dc()->pixel(0, 0)), 0);
    EXPECT_EQ(pill.back_buffer_dc()->straight_pixel(60, 2), 0x48FFFFFFu);

    EXPECT_EQ(reddish_pixels(*box.back_buffer_dc()), 0);
    move_to(60, 30);
    EXPECT_GT(reddish_pixels(*box.back_buffer_dc()), 5);
    move_to(300, 250);
    EXPECT_EQ(reddish_pixels(*box.back_buffer_dc()), 0);
    EXPECT_TRUE(matches_golden("marquee_frames", composed_area(10, 10, 140, 80)));

    // The frame setter repaints only when asked.
    EXPECT_EQ(box.frame_style(LabelFrame::None), LabelFrame::None);
    EXPECT_EQ(box.back_buffer_dc()->straight_pixel(0, 10), 0xFF19B5F0u);
    box.frame_style(LabelFrame::None, true);
    EXPECT_EQ(alpha_of(box.back_buffer_dc()->pixel(0, 10)), 0);
}

TEST_F(MarqueeLabelTest, NoHoverColourWhileScrolling) {
    ASSERT_TRUE(label.create(window.handle(), {20, 20, 60, 20}, long_text, LabelFrame::None, label_font(), interval,
                             true, false, true));
    move_to(40, 30);
    EXPECT_EQ(reddish_pixels(*label.back_buffer_dc()), 0);
}

TEST_F(MarqueeLabelTest, OptionFontAndASecondCreate) {
    ASSERT_TRUE(create_scrolling());
    EXPECT_EQ(label.option(), 0);
    EXPECT_EQ(label.option(7), 7);
    EXPECT_EQ(label.font().size, 13);
    EXPECT_EQ(label.font(make_font_spec(FontStyleBit::Bold, std::nullopt, 18)).size, 18);
    EXPECT_TRUE(label.scrolling());  // a new font lays nothing out
    EXPECT_FALSE(create_scrolling(200));
    EXPECT_EQ(label.width(), 60);
}

}  // namespace
