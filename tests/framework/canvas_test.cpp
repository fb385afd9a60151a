#include "framework/canvas.h"

#include <gtest/gtest.h>

#include "framework/fonts.h"

namespace {

TEST(Canvas, CreateMemoryRefusesEmptySizes) {
    Canvas c;
    EXPECT_FALSE(c.create_memory(0, 0));
    EXPECT_EQ(c.dc(), nullptr);
    EXPECT_EQ(c.memory_dc(), nullptr);
    EXPECT_TRUE(c.create_memory(300, 200));
    EXPECT_EQ(c.width(), 300);
    EXPECT_EQ(c.height(), 200);
    EXPECT_EQ(c.dc(), c.memory_dc());
    EXPECT_TRUE(c.free());
    EXPECT_TRUE(c.free());
    EXPECT_EQ(c.width(), 0);
}

TEST(Canvas, BlitToWithOnlyTheTargetCopiesTheWholeCanvas) {
    Canvas c;
    c.create_memory(30, 20);
    c.memory_dc()->clear(0xFF102030);
    Image target(40, 40);
    EXPECT_TRUE(c.blit_to(&target));
    EXPECT_EQ(target.pixel(29, 19), 0xFF102030u);
    EXPECT_EQ(target.pixel(30, 19), 0u);
}

TEST(Canvas, AlphaBlendPerPixelOrConstantOnly) {
    Canvas c;
    c.create_memory(2, 2);
    c.memory_dc()->clear(0);  // transparent source
    Image target(2, 2);
    target.clear(0xFFFF0000);
    c.alpha_blend_to(&target);
    EXPECT_EQ(target.pixel(0, 0), 0xFFFF0000u);
    c.alpha_blend_to(&target, {}, 255, true);
    EXPECT_EQ(target.pixel(0, 0), 0u);
    // The zoom step: a stretched copy into the canvas.
    Image snapshot(1, 1);
    snapshot.clear(0xFF00FF00);
    EXPECT_TRUE(c.alpha_blend_from(&snapshot, {.x = 0, .y = 0, .w = 2, .h = 2, .src_x = 0, .src_y = 0, .src_w = 1, .src_h = 1}, 255, true));
    EXPECT_EQ(c.memory_dc()->pixel(1, 1), 0xFF00FF00u);
}

TEST(Canvas, CompatibleCanvasDrawsIntoTheBitmapAndLeavesIt) {
    Image bitmap(10, 10);
    {
        Canvas c;
        EXPECT_TRUE(c.create_compatible(&bitmap));
        EXPECT_EQ(c.set_pixel(3, 4, 0x0000FF), 0x0000FF);
        EXPECT_EQ(c.get_pixel(3, 4), 0x0000FF);
        EXPECT_EQ(c.get_pixel(30, 4), -1);
        c.free();
    }
    EXPECT_EQ(bitmap.pixel(3, 4), 0xFFFF0000u);  // red in ARGB
}

TEST(Canvas, ShapesUseThePenAndBrushAndExcludeTheFarEdges) {
    Canvas c;
    c.create_memory(20, 20);
    c.select_object(CanvasPen{0x0000FF, 1});
    const CanvasObject old = c.select_object(CanvasBrush{0x00FF00, false});
    EXPECT_TRUE(std::holds_alternative<CanvasBrush>(old));
    EXPECT_TRUE(c.rectangle(2, 2, 12, 8));
    EXPECT_EQ(c.get_pixel(2, 2), 0x0000FF);
    EXPECT_EQ(c.get_pixel(11, 7), 0x0000FF);
    EXPECT_EQ(c.get_pixel(6, 5), 0x00FF00);
    EXPECT_EQ(c.memory_dc()->pixel(12, 8), 0u);
    EXPECT_TRUE(c.round_rect(0, 10, 20, 20, 6));
    EXPECT_EQ(c.memory_dc()->pixel(0, 10), 0u);   // the corner is cut
    EXPECT_EQ(c.get_pixel(10, 15), 0x00FF00);
    c.move_to(0, 0);
    EXPECT_TRUE(c.line_to(19, 0));
    EXPECT_EQ(c.get_pixel(10, 0), 0x0000FF);
    EXPECT_EQ(c.move_to_get_old().x, 19);
}

TEST(Canvas, TextExtentAndTextOut) {
    init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"DejaVu Sans"));
    Canvas c;
    c.create_memory(100, 30);
    const Size ab = c.text_extent("ab");
    EXPECT_GT(ab.w, 8);
    EXPECT_GT(ab.h, 8);
    EXPECT_EQ(c.text_extent_wide(std::string("a\0b\0\0\0z\0", 8)), ab);
    c.set_bk_mode(BackgroundMode::Transparent);
    c.set_text_colour(0xFFFFFF);
    EXPECT_TRUE(c.text_out("Hi", {5, 5}));
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) ink += c.memory_dc()->pixel(x, y) != 0;
    EXPECT_GT(ink, 10);
}

TEST(Canvas, RegionsGradientsAndInversion) {
    Canvas c;
    c.create_memory(20, 20);
    EXPECT_TRUE(c.fill_region({{0, 0, 5, 5}}, CanvasBrush{0xFFFFFF}));
    EXPECT_EQ(c.get_pixel(4, 4), 0xFFFFFF);
    EXPECT_TRUE(c.invert_rect({0, 0, 2, 2}));
    EXPECT_EQ(c.get_pixel(1, 1), 0);
    EXPECT_TRUE(c.frame_region({{10, 10, 10, 10}}, CanvasBrush{0x0000FF}, 1, 1));
    EXPECT_EQ(c.get_pixel(10, 15), 0x0000FF);
    EXPECT_EQ(c.memory_dc()->pixel(15, 15), 0u);
    const std::vector<TriVertex> v = {{0, 10, 0xFF00, 0, 0, 0xFF00}, {10, 20, 0, 0, 0xFF00, 0xFF00}};
    EXPECT_TRUE(c.gradient_fill(v, {{0, 1, 0}}, GradientMode::RectHorizontal));
    EXPECT_GT(c.get_pixel(0, 15) & 0xFF, 200);
    EXPECT_GT((c.get_pixel(9, 15) >> 16) & 0xFF, 200);
    EXPECT_FALSE(c.gradient_fill(v, {{0, 5, 0}}, GradientMode::RectVertical));
    const std::vector<TriVertex> tri = {{0, 0, 0xFF00, 0xFF00, 0xFF00, 0xFF00}, {9, 0, 0xFF00, 0xFF00, 0xFF00, 0xFF00},
                                        {0, 9, 0xFF00, 0xFF00, 0xFF00, 0xFF00}};
    Canvas t;
    t.create_memory(10, 10);
    EXPECT_TRUE(t.gradient_fill(tri, {{0, 1, 2}}, GradientMode::Triangle));
    EXPECT_EQ(t.get_pixel(1, 1), 0xFFFFFF);
    EXPECT_EQ(t.memory_dc()->pixel(9, 9), 0u);
}

TEST(Canvas, TransparentBlitAndCloneOwnsItsPixels) {
    Canvas c;
    c.create_memory(2, 1);
    c.set_pixel(0, 0, 0xFF00FF);
    c.set_pixel(1, 0, 0x123456);
    Image target(2, 1);
    EXPECT_TRUE(c.transparent_blit_to(&target, {}, 0xFF00FF));
    EXPECT_EQ(target.pixel(0, 0), 0u);
    EXPECT_NE(target.pixel(1, 0), 0u);
    auto copy = c.clone();
    EXPECT_NE(copy->memory_dc(), c.memory_dc());
    EXPECT_EQ(copy->get_pixel(1, 0), 0x123456);
}

TEST(Canvas, EllipsePolygonArcAndChord) {
    Canvas c;
    c.create_memory(40, 40);
    c.select_object(CanvasPen{0x0000FF, 1});
    c.select_object(CanvasBrush{0x00FF00, false});
    EXPECT_TRUE(c.ellipse(0, 0, 20, 20));
    EXPECT_EQ(c.get_pixel(10, 10), 0x00FF00);
    EXPECT_EQ(c.memory_dc()->pixel(1, 1), 0u);
    EXPECT_TRUE(c.polygon({{20, 20}, {39, 20}, {20, 39}, {0, 0}}, 3));  // only the first three count
    EXPECT_EQ(c.get_pixel(24, 24), 0x00FF00);
    EXPECT_EQ(c.memory_dc()->pixel(35, 35), 0u);
    EXPECT_FALSE(c.polygon({{1, 1}}));
    Canvas a;
    a.create_memory(21, 21);
    a.select_object(CanvasPen{0xFFFFFF, 1});
    // Counter-clockwise from the right to the top: the upper-right quarter only.
    EXPECT_TRUE(a.arc(0, 0, 21, 21, 20, 10, 10, 0));
    EXPECT_NE(a.memory_dc()->pixel(17, 3), 0u);
    EXPECT_EQ(a.memory_dc()->pixel(3, 17), 0u);
    Canvas h;
    h.create_memory(21, 21);
    h.select_object(CanvasBrush{0x00FF00, false});
    EXPECT_TRUE(h.chord(0, 0, 21, 21, 20, 10, 0, 10));  // the upper half, closed
    EXPECT_EQ(h.get_pixel(10, 5), 0x00FF00);
    EXPECT_EQ(h.memory_dc()->pixel(10, 16), 0u);
    EXPECT_FALSE(Canvas().ellipse(0, 0, 5, 5));
}

TEST(Canvas, StateSettersReturnThePreviousValue) {
    Canvas c;
    EXPECT_EQ(c.set_text_align(6), 0u);
    EXPECT_EQ(c.text_align(), 6u);
    EXPECT_EQ(c.set_bk_mode(BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_EQ(c.set_char_extra(2), 0);
    EXPECT_EQ(c.set_graphics_mode(2), 1);
    EXPECT_FALSE(c.paint_desktop());
    EXPECT_EQ(c.nearest_colour(0x7F123456), 0x123456);
}

}  // namespace

namespace {

TEST(Canvas, CanvasTransfersTakeTheBitmapsSize) {
    Canvas c;
    c.create_memory(20, 20);
    Image bitmap(4, 3);
    bitmap.clear(0xFF0000FF);
    EXPECT_TRUE(c.blit_canvas(&bitmap, {.x = 2, .y = 2}));
    EXPECT_EQ(c.get_pixel(5, 4), 0xFF0000);
    EXPECT_EQ(c.memory_dc()->pixel(6, 4), 0u);
    EXPECT_TRUE(c.stretch_canvas(&bitmap, {.x = 10, .y = 10, .w = 8, .h = 6}));
    EXPECT_EQ(c.get_pixel(17, 15), 0xFF0000);
    EXPECT_FALSE(c.alpha_blend_canvas(nullptr));
}

}  // namespace
