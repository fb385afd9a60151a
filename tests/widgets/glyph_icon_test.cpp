#include "widgets/glyph_icon.h"

#include "control_host.h"
#include "golden_picture.h"
#include "widgets/deferred_repaint.h"

namespace {

using GlyphIconTest = ControlHost;

TEST(GlyphTriangle, CornersFollowTheShape) {
    const auto up = glyph_triangle(static_cast<int32_t>(GlyphShape::TriangleUp), 20, 10);
    ASSERT_EQ(up.size(), 3u);
    EXPECT_FLOAT_EQ(up[0].x, 9.5f);
    EXPECT_FLOAT_EQ(up[0].y, 0);
    EXPECT_FLOAT_EQ(up[1].y, 9);
    EXPECT_FLOAT_EQ(up[2].x, 19);
    EXPECT_TRUE(glyph_triangle(static_cast<int32_t>(GlyphShape::Ellipse), 20, 10).empty());
}

TEST_F(GlyphIconTest, FieldsAndWhichSettersRedraw) {
    GlyphIcon icon;
    ASSERT_TRUE(icon.create(window.handle(), Rect{10, 40, 40, 20}, {.pen_width = 2.7f}));
    EXPECT_EQ(icon.pen_width(), 2);
    EXPECT_FALSE(icon.create(window.handle(), Rect{10, 40, 40, 20}));
    GlyphIcon plain;
    ASSERT_TRUE(plain.create(window.handle(), Rect{60, 40, 40, 20}, {.fill_colour = 0x80000000}));
    EXPECT_EQ(plain.pen_width(), 1);
    EXPECT_EQ(plain.set_shape(), 0);
    EXPECT_EQ(plain.set_shape(2), 2);
    const uint32_t before = composed_pixel(80, 50);
    EXPECT_EQ(plain.pen_colour(0xFFFFFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(plain.corner_radius(4), 4);
    EXPECT_EQ(composed_pixel(80, 50), before);  // stored, not drawn
    plain.fill_colour(0xFF0000FF);
    EXPECT_EQ(composed_pixel(80, 50), 0xFF0000FFu);  // drawn at once
}

TEST_F(GlyphIconTest, AClearShapeKeepsNoPictureUntilItGetsAColour) {
    GlyphIcon panel;
    ASSERT_TRUE(panel.create(window.handle(), Rect{10, 40, 200, 100}));
    EXPECT_EQ(panel.back_buffer_dc(), nullptr);
    EXPECT_EQ(composed_pixel(50, 60), background_pixel(50, 60));
    panel.fill_colour(0xFF00FF00);
    EXPECT_EQ(panel.back_buffer_dc(), nullptr) << "a filled rectangle is blended as a flat picture";
    EXPECT_EQ(composed_pixel(50, 60), 0xFF00FF00u);
    panel.fill_colour(0x00FFFFFF);
    EXPECT_EQ(panel.back_buffer_dc(), nullptr);
    EXPECT_EQ(composed_pixel(50, 60), background_pixel(50, 60));
    panel.move_resize(std::nullopt, std::nullopt, 150, 80);
    EXPECT_EQ(panel.back_buffer_dc(), nullptr) << "resizing makes no picture for it either";
    panel.pen_colour(0xFFFFFFFF);
    panel.invalidate();
    ASSERT_NE(panel.back_buffer_dc(), nullptr);
    EXPECT_EQ(composed_pixel(10, 40), 0xFFFFFFFFu);  // the outline's corner
}

// The reference: the same rectangle painted into a buffer.
class PaintedRectangle : public Widget {
public:
    explicit PaintedRectangle(ARGB colour) : colour_(colour) {}
    ~PaintedRectangle() override { release(); }
    bool create(Handle parent, const Rect& rect) {
        if (!attach(parent, rect)) return false;
        repaint();
        return true;
    }

protected:
    void paint(platform::Graphics& g) override {
        g.fill_rectangle(platform::SolidBrush{colour_},
                         {0, 0, static_cast<float>(width() - 1), static_cast<float>(height() - 1)});
    }

private:
    ARGB colour_;
};

TEST_F(GlyphIconTest, ATintedPanelLooksAsItsPaintedPictureWould) {
    struct Case {
        ARGB fill;
        int32_t transparency;
    };
    for (const Case& c : {Case{0x80336699, 0}, Case{0xFF112233, 0}, Case{0x40FFFFFF, 0}, Case{0xC0804020, 100}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.fill << " transparency " << std::dec << c.transparency);
        GlyphIcon panel;
        ASSERT_TRUE(panel.create(window.handle(), Rect{10, 40, 60, 30}, {.fill_colour = c.fill}));
        PaintedRectangle painted(c.fill);
        ASSERT_TRUE(painted.create(window.handle(), Rect{100, 40, 60, 30}));
        panel.transparency(c.transparency, true);
        painted.transparency(c.transparency, true);
        flush_deferred_repaints(window.hwnd());
        EXPECT_EQ(panel.back_buffer_dc(), nullptr);
        int differing = 0;
        for (int y = 38; y < 72; ++y)
            for (int x = -2; x < 62; ++x) differing += composed_pixel(10 + x, y) != composed_pixel(100 + x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_NE(composed_pixel(20, 50), background_pixel(20, 50));
        EXPECT_EQ(composed_pixel(69, 50), background_pixel(69, 50)) << "the last column stays clear";
    }
}

TEST_F(GlyphIconTest, AShapeOrPenBeyondAFlatFillGetsAPictureAgain) {
    GlyphIcon panel;
    ASSERT_TRUE(panel.create(window.handle(), Rect{10, 40, 60, 30}, {.fill_colour = 0xFF0000FF}));
    EXPECT_EQ(panel.back_buffer_dc(), nullptr);
    panel.set_shape(static_cast<int32_t>(GlyphShape::Ellipse));
    panel.invalidate();
    ASSERT_NE(panel.back_buffer_dc(), nullptr);
    EXPECT_EQ(composed_pixel(11, 41), background_pixel(11, 41)) << "outside the ellipse";
    EXPECT_EQ(composed_pixel(40, 55), 0xFF0000FFu);
    panel.set_shape(static_cast<int32_t>(GlyphShape::Rectangle));
    panel.invalidate();
    EXPECT_EQ(panel.back_buffer_dc(), nullptr);
    EXPECT_EQ(composed_pixel(11, 41), 0xFF0000FFu);
}

TEST_F(GlyphIconTest, TheSameFillColourShowsANewShapeAtOnce) {
    GlyphIcon panel;
    ASSERT_TRUE(panel.create(window.handle(), Rect{10, 40, 60, 30}, {.fill_colour = 0xFF0000FF}));
    panel.invalidate();
    ASSERT_EQ(shown_pixel(11, 41), 0xFF0000FFu);
    panel.set_shape(static_cast<int32_t>(GlyphShape::Ellipse));
    EXPECT_EQ(panel.fill_colour(0xFF0000FF), 0xFF0000FFu);
    EXPECT_EQ(shown_pixel(11, 41), background_pixel(11, 41)) << "outside the ellipse";
    EXPECT_EQ(shown_pixel(40, 55), 0xFF0000FFu);
}

TEST_F(GlyphIconTest, UnknownShapePaintsNothing) {
    GlyphIcon icon;
    ASSERT_TRUE(icon.create(window.handle(), Rect{10, 40, 40, 20}, {.shape = 11, .pen_colour = 0xFFFFFFFF,
                                                                      .fill_colour = 0xFFFFFFFF}));
    EXPECT_EQ(composed_pixel(30, 50), background_pixel(30, 50));
}

TEST_F(GlyphIconTest, Looks) {
    std::vector<std::unique_ptr<GlyphIcon>> icons;
    for (int32_t shape = 0; shape <= 10; ++shape) {
        icons.push_back(std::make_unique<GlyphIcon>());
        ASSERT_TRUE(icons.back()->create(window.handle(), Rect{10 + 34 * shape, 50, 30, 20},
                                         {.shape = shape, .corner_radius = 6, .pen_width = 2,
                                          .pen_colour = 0xFFFFFFFF, .fill_colour = 0x800000FF}));
    }
    EXPECT_TRUE(matches_golden("glyph_icons", composed_area(5, 45, 380, 30)));
}

}  // namespace
