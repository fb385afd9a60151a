// The ten mouse cursors: dark shapes with a white outline and a soft shadow,
// 32 x 32, as .cur files; the busy-in-background cursor as an animated .ani.
#include <cmath>
#include <functional>

#include "canvas.h"
#include "icon_file_writer.h"
#include "skin_pictures.h"

namespace skin {
namespace {

constexpr int kSide = 32;
const Rgba kFill = rgb(0x1B1C22);

using Shape = std::function<void(cairo_t*)>;  // adds the cursor's outline path

// Shadow, then a white outline outside the shape, then the dark body.
void outlined(cairo_t* cr, const Shape& shape, const Rgba& body = kFill) {
    cairo_save(cr);
    cairo_translate(cr, 0.8, 1.4);
    shape(cr);
    set_colour(cr, rgb(0, 0.28));
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    shape(cr);
    set_colour(cr, white);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fill(cr, body);
}

// A stroked figure with a white rim 1.2 px wide on each side.
void stroke_outlined(cairo_t* cr, const std::function<void()>& path, const Rgba& colour, double width) {
    path();
    stroke(cr, white, width + 2.4);
    path();
    stroke(cr, colour, width);
}

void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void arrow_shape(cairo_t* cr) {
    polygon(cr, {{4, 3}, {4, 22.5}, {8.8, 18}, {12.2, 25.6}, {15.6, 24.2}, {12.3, 16.8}, {18.8, 16.8}});
}

// The double-headed arrow of the resize cursors, drawn vertically, turned.
void resize_shape(cairo_t* cr, double turn_deg) {
    cairo_save(cr);
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, turn_deg * deg);
    polygon(cr, {{0, -12.5}, {6, -6.5}, {2, -6.5}, {2, 6.5}, {6, 6.5}, {0, 12.5}, {-6, 6.5}, {-2, 6.5}, {-2, -6.5}, {-6, -6.5}});
    cairo_restore(cr);
}

// A busy ring: track, accent arc from `head_deg`, outline.
void busy_ring(cairo_t* cr, double cx, double cy, double r, double head_deg, double width) {
    circle(cr, cx, cy, r);
    stroke(cr, white, width + 2.5);
    circle(cr, cx, cy, r);
    stroke(cr, kFill, width);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, head_deg * deg, (head_deg + 110) * deg);
    stroke(cr, accent_light, width);
}

IconImage image_of(const Canvas& canvas, int hotspot_x, int hotspot_y) {
    return {canvas.width(), canvas.height(), canvas.straight_pixels(), hotspot_x, hotspot_y, false, {}};
}

std::string cursor_file(const Canvas& canvas, int hotspot_x, int hotspot_y) {
    return write_icon_file(IconFileKind::Cursor, {image_of(canvas, hotspot_x, hotspot_y)});
}

std::string draw_static(const Shape& shape, int hotspot_x, int hotspot_y) {
    Canvas c(kSide, kSide);
    outlined(c.cr(), shape);
    return cursor_file(c, hotspot_x, hotspot_y);
}

void hand_shape(cairo_t* cr) {
    // Index finger up, three folded fingers, the thumb to the left, the palm.
    rounded_rect(cr, 11, 2.5, 4.6, 15, 2.3);
    rounded_rect(cr, 15.2, 10, 4.4, 9, 2.2);
    rounded_rect(cr, 19.2, 11, 4.4, 9, 2.2);
    rounded_rect(cr, 23.2, 12.5, 4.2, 9, 2.1);
    rounded_rect(cr, 11, 14.5, 16.4, 14, 5);
    cairo_save(cr);
    cairo_translate(cr, 9, 19.5);
    cairo_rotate(cr, -40 * deg);
    rounded_rect(cr, -2.3, -6.5, 4.6, 10, 2.3);
    cairo_restore(cr);
}

std::string draw_hand() {
    Canvas c(kSide, kSide);
    cairo_t* cr = c.cr();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The outline of the union: every part stroked first, then every part filled.
    cairo_save(cr);
    cairo_translate(cr, 0.8, 1.4);
    hand_shape(cr);
    stroke(cr, rgb(0, 0.28), 3.2);
    cairo_restore(cr);
    hand_shape(cr);
    stroke(cr, white, 3);
    hand_shape(cr);
    fill(cr, kFill);
    for (double x : {15.4, 19.4, 23.3}) {  // knuckle lines
        cairo_move_to(cr, x, 15.5);
        cairo_line_to(cr, x, 18.5);
        stroke(cr, white.with_alpha(0.55), 0.8);
    }
    return cursor_file(c, 13, 3);
}

std::string draw_ibeam() {
    Canvas c(kSide, kSide);
    cairo_t* cr = c.cr();
    auto beam = [&]() {
        cairo_move_to(cr, 12.5, 5.5);
        cairo_curve_to(cr, 14.5, 5.5, 16, 6, 16, 8);
        cairo_line_to(cr, 16, 24);
        cairo_curve_to(cr, 16, 26, 14.5, 26.5, 12.5, 26.5);
        cairo_move_to(cr, 19.5, 5.5);
        cairo_curve_to(cr, 17.5, 5.5, 16, 6, 16, 8);
        cairo_move_to(cr, 19.5, 26.5);
        cairo_curve_to(cr, 17.5, 26.5, 16, 26, 16, 24);
        cairo_move_to(cr, 13.5, 16);
        cairo_line_to(cr, 18.5, 16);
    };
    stroke_outlined(cr, beam, kFill, 1.8);
    return cursor_file(c, 16, 16);
}

std::string draw_no() {
    Canvas c(kSide, kSide);
    cairo_t* cr = c.cr();
    auto sign = [&]() {
        circle(cr, 16, 16, 9.5);
        cairo_move_to(cr, 9.3, 22.7);
        cairo_line_to(cr, 22.7, 9.3);
    };
    stroke_outlined(cr, sign, danger, 3.4);
    return cursor_file(c, 16, 16);
}

Canvas draw_app_starting_frame(int frame) {
    Canvas c(kSide, kSide);
    outlined(c.cr(), arrow_shape);
    busy_ring(c.cr(), 23, 24, 4.8, frame * 45.0, 2.6);
    return c;
}

}  // namespace

void add_cursors(SkinPictures& out) {
    out.push_back({"\\cur\\Arrow.cur", draw_static(arrow_shape, 4, 3)});
    out.push_back({"\\cur\\Hand.cur", draw_hand()});
    out.push_back({"\\cur\\IBeam.cur", draw_ibeam()});
    out.push_back({"\\cur\\NO.cur", draw_no()});
    out.push_back({"\\cur\\SizeNS.cur", draw_static([](cairo_t* cr) { resize_shape(cr, 0); }, 16, 16)});
    out.push_back({"\\cur\\SizeWE.cur", draw_static([](cairo_t* cr) { resize_shape(cr, 90); }, 16, 16)});
    out.push_back({"\\cur\\SizeNWSE.cur", draw_static([](cairo_t* cr) { resize_shape(cr, -45); }, 16, 16)});
    out.push_back({"\\cur\\SizeNESW.cur", draw_static([](cairo_t* cr) { resize_shape(cr, 45); }, 16, 16)});

    Canvas wait(kSide, kSide);
    busy_ring(wait.cr(), 16, 16, 9, -90, 4.5);
    out.push_back({"\\cur\\Wait.cur", cursor_file(wait, 16, 16)});

    std::vector<std::string> frames;
    for (int frame = 0; frame < 8; ++frame) frames.push_back(cursor_file(draw_app_starting_frame(frame), 4, 3));
    out.push_back({"\\cur\\AppStarting.ani", write_animated_cursor(frames, 6)});
}

}  // namespace skin
