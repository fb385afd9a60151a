// The now-playing view: the default record and its platter, the tone arm in
// both positions, the cover logo, the user picture, the lyric pull cord, the
// hanging lamps of the full-height lyric view and the seek-bar loading strip.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "glyphs.h"
#include "skin_pictures.h"

namespace skin {
namespace {

Canvas draw_record() {
    Canvas c(220, 220);
    cairo_t* cr = c.cr();
    const double m = 110;
    circle(cr, m, m, 109.5);
    fill_radial(cr, m, m, 110, rgb(0x202128), rgb(0x0B0B0F));
    for (double r = 42; r < 106; r += 2.2) {
        circle(cr, m, m, r);
        stroke(cr, white.with_alpha(static_cast<int>(r * 10) % 3 == 0 ? 0.06 : 0.035), 0.6);
    }
    // Two soft reflections across the grooves, fading in and out by angle.
    for (double start : {20.0, 200.0}) {
        constexpr int slices = 24;
        for (int k = 0; k < slices; ++k) {
            const double a = start + k * 2.0;
            cairo_move_to(cr, m, m);
            cairo_arc(cr, m, m, 108, a * deg, (a + 2.05) * deg);
            cairo_close_path(cr);
            const double strength = 0.085 * std::sin(M_PI * (k + 0.5) / slices);
            fill_radial(cr, m, m, 108, white.with_alpha(0.0), white.with_alpha(strength));
        }
    }
    circle(cr, m, m, 109.5);
    stroke(cr, white.with_alpha(0.12), 1);
    // The label.
    circle(cr, m, m, 38);
    fill_linear(cr, m - 38, m - 38, accent_light, m + 38, m + 38, accent_dark);
    circle(cr, m, m, 37.5);
    stroke(cr, white.with_alpha(0.2), 1);
    circle(cr, m, m, 27);
    stroke(cr, white.with_alpha(0.18), 0.8);
    draw_glyph(cr, Glyph::Notes, m - 13, m - 30, 26, {white.with_alpha(0.9)});
    circle(cr, m, m, 3.5);
    fill(cr, rgb(0x0B0B0F));
    return c;
}

Canvas draw_platter() {
    Canvas c(250, 242);
    cairo_t* cr = c.cr();
    const double cx = 125, cy = 118;
    soft_circle_shadow(cr, cx, cy + 3, 116, 8, 0.55);
    circle(cr, cx, cy, 117);
    fill_vertical(cr, cy - 117, rgb(0x30323B), cy + 117, rgb(0x191A20));
    circle(cr, cx, cy, 116.25);
    stroke(cr, white.with_alpha(0.12), 1.5);
    circle(cr, cx, cy, 112);
    stroke(cr, rgb(0, 0.45), 1);
    for (int k = 0; k < 90; ++k) {  // strobe dots round the rim
        const double a = k * 4 * deg;
        circle(cr, cx + 114.2 * std::cos(a), cy + 114.2 * std::sin(a), 0.7);
        fill(cr, white.with_alpha(0.16));
    }
    return c;
}

// The tone arm, pivot at the top right; the needle lands on the outer grooves
// of the record, which lies to the left of the picture.
Canvas draw_tone_arm(bool on_record) {
    Canvas c(98, 250);
    cairo_t* cr = c.cr();
    const double px = 62, py = 38, length = 160.7;
    const double angle = on_record ? 106.6 : 86.0;

    // The cradle the lifted arm lies in, right under the arm's resting line.
    rounded_rect(cr, 65, 165, 13, 9, 3);
    fill_vertical(cr, 165, rgb(0x4A4D57), 174, rgb(0x24262D));
    rounded_rect(cr, 65.5, 165.5, 12, 8, 2.5);
    stroke(cr, white.with_alpha(0.14), 1);
    cairo_move_to(cr, 68.5, 167.5);
    cairo_line_to(cr, 74.5, 167.5);
    stroke(cr, rgb(0, 0.5), 2);

    auto arm = [&](double dx, double dy, bool shadow) {
        cairo_save(cr);
        cairo_translate(cr, px + dx, py + dy);
        cairo_rotate(cr, (angle - 90) * deg);
        const Rgba dark = shadow ? rgb(0, 0.35) : rgb(0x2A2C33);
        // Counterweight behind the pivot.
        rounded_rect(cr, -8, -34, 16, 16, 3);
        if (shadow) fill(cr, dark); else fill_linear(cr, -8, 0, rgb(0x5A5E69), 8, 0, rgb(0x2C2E35));
        // The tube, bent toward the record near its end.
        cairo_move_to(cr, 0, -18);
        cairo_line_to(cr, 0, length - 30);
        cairo_line_to(cr, -6, length - 12);
        if (shadow) {
            stroke(cr, dark, 5);
        } else {
            cairo_set_line_width(cr, 4.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_pattern_t* metal = cairo_pattern_create_linear(-2.5, 0, 2.5, 0);
            cairo_pattern_add_color_stop_rgb(metal, 0, 0.62, 0.64, 0.69);
            cairo_pattern_add_color_stop_rgb(metal, 0.45, 0.93, 0.94, 0.96);
            cairo_pattern_add_color_stop_rgb(metal, 1, 0.55, 0.57, 0.62);
            cairo_set_source(cr, metal);
            cairo_stroke(cr);
            cairo_pattern_destroy(metal);
        }
        // The head shell with its accent stripe; the needle is at (−6, length).
        cairo_translate(cr, -6, length - 6);
        cairo_rotate(cr, 18 * deg);
        rounded_rect(cr, -6, -10, 12, 18, 2.5);
        fill(cr, shadow ? dark : rgb(0x2A2C33));
        if (!shadow) {
            rounded_rect(cr, -6, -10, 12, 18, 2.5);
            stroke(cr, white.with_alpha(0.18), 1);
            cairo_move_to(cr, -3, -6);
            cairo_line_to(cr, -3, 4);
            stroke(cr, accent, 2);
        }
        cairo_restore(cr);
    };
    arm(3, 5, true);
    arm(0, 0, false);

    // The pivot bearing over the arm.
    soft_circle_shadow(cr, px + 1, py + 3, 16, 5, 0.45);
    circle(cr, px, py, 17);
    fill_vertical(cr, py - 17, rgb(0x4A4D57), py + 17, rgb(0x1E2026));
    circle(cr, px, py, 16.5);
    stroke(cr, white.with_alpha(0.16), 1);
    circle(cr, px, py, 9);
    fill_linear(cr, px - 9, py - 9, accent_light, px + 9, py + 9, accent_dark);
    circle(cr, px, py, 3);
    fill(cr, white.with_alpha(0.85));
    return c;
}

Canvas draw_cover_logo() {
    Canvas c(200, 150);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 200, 150);
    fill_linear(cr, 0, 0, accent_light, 200, 150, rgb(0x4C2A85));
    cairo_rectangle(cr, 0, 0, 200, 150);
    fill_radial(cr, 40, 20, 150, white.with_alpha(0.22), white.with_alpha(0));
    circle(cr, 100, 75, 52);
    fill(cr, white.with_alpha(0.1));
    circle(cr, 100, 75, 40);
    fill(cr, white.with_alpha(0.14));
    draw_glyph_centred(cr, Glyph::Notes, 200, 150, 48, {white, 4});
    return c;
}

Canvas draw_user_picture() {
    Canvas c(37, 37);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 37, 37);
    fill_vertical(cr, 0, rgb(0x454B5A), 37, rgb(0x262932));
    circle(cr, 18.5, 14, 6.5);
    fill(cr, white.with_alpha(0.85));
    cairo_save(cr);
    cairo_translate(cr, 18.5, 35);
    cairo_scale(cr, 1.35, 1);
    circle(cr, 0, 0, 10.5);
    cairo_restore(cr);
    fill(cr, white.with_alpha(0.85));
    return c;
}

Canvas draw_pull_cord() {
    Canvas c(16, 129);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 8, 0);
    cairo_line_to(cr, 8, 103);
    stroke(cr, white.with_alpha(0.55), 1.5);
    rounded_rect(cr, 3, 100, 10, 27, 5);
    fill_linear(cr, 3, 0, accent_light, 13, 0, accent_dark);
    rounded_rect(cr, 5, 103, 2.5, 16, 1.25);
    fill(cr, white.with_alpha(0.35));
    return c;
}

// The ceiling rose a lamp's cord hangs from: a small metal canopy, lit from above.
Canvas draw_hook() {
    Canvas c(24, 6);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 2, 0);
    cairo_line_to(cr, 22, 0);
    cairo_curve_to(cr, 22, 3, 17, 4.5, 12, 4.5);
    cairo_curve_to(cr, 7, 4.5, 2, 3, 2, 0);
    cairo_close_path(cr);
    fill_linear(cr, 2, 0, rgb(0xB8BDC8), 22, 0, rgb(0x6E7380));
    cairo_move_to(cr, 4, 0.75);
    cairo_line_to(cr, 20, 0.75);
    stroke(cr, white.with_alpha(0.45), 1);
    rounded_rect(cr, 10.5, 4, 3, 2, 0.75);
    fill(cr, rgb(0x9EA3AE));
    return c;
}

// A lamp hanging from the hook above the picture's centre.
Canvas draw_lamp(double cord_length, bool dome) {
    Canvas c(152, 191);
    cairo_t* cr = c.cr();
    const double cx = 76, top = cord_length;
    cairo_move_to(cr, cx, 0);
    cairo_line_to(cr, cx, top);
    stroke(cr, white.with_alpha(0.45), 1.2);
    const double rim = dome ? top + 34 : top + 30;
    // The glow under the shade: an ellipse that has faded out before the picture's
    // edges, rising softly from the rim instead of starting at a hard line.
    const double glow_height = std::min(70.0, 190.0 - rim);
    cairo_push_group(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, rim);
    cairo_scale(cr, 1, glow_height / 70);
    cairo_rectangle(cr, -76, -70, 152, 140);
    fill_radial(cr, 0, 0, 70, accent_light.mix(white, 0.35).with_alpha(0.5), accent_light.with_alpha(0));
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* rise = cairo_pattern_create_linear(0, rim - 4, 0, rim + 10);
    cairo_pattern_add_color_stop_rgba(rise, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(rise, 1, 0, 0, 0, 1);
    cairo_mask(cr, rise);
    cairo_pattern_destroy(rise);
    rounded_rect(cr, cx - 4, top - 2, 8, 8, 2);
    fill(cr, rgb(0x9EA3AE));
    if (dome) {
        cairo_move_to(cr, cx - 34, rim);
        cairo_curve_to(cr, cx - 34, top + 8, cx + 34, top + 8, cx + 34, rim);
    } else {
        cairo_move_to(cr, cx - 8, top + 5);
        cairo_line_to(cr, cx + 8, top + 5);
        cairo_line_to(cr, cx + 28, rim);
        cairo_line_to(cr, cx - 28, rim);
    }
    cairo_close_path(cr);
    if (dome) fill_linear(cr, cx - 34, top, accent_light, cx + 34, rim, accent_dark);
    else fill_linear(cr, cx - 28, top, rgb(0x5A5E69), cx + 28, rim, rgb(0x2A2C33));
    cairo_move_to(cr, cx - (dome ? 33 : 27), rim);
    cairo_line_to(cr, cx + (dome ? 33 : 27), rim);
    stroke(cr, white.with_alpha(0.35), 1.2);
    circle(cr, cx, rim + 3, 6);
    fill(cr, rgb(0xFFF3DD));
    return c;
}

// 40 frames side by side, 41 pixels apart: a spinner ring round the knob,
// whose centre lies at (20, 15) of each frame.
Canvas draw_loading_strip() {
    constexpr int frames = 40, pitch = 41;
    Canvas c(frames * pitch - 1, 30);
    cairo_t* cr = c.cr();
    for (int f = 0; f < frames; ++f) {
        const double cx = f * pitch + 20, cy = 15;
        circle(cr, cx, cy, 10);
        stroke(cr, white.with_alpha(0.16), 2.5);
        const double head = f * 9.0 - 90;
        for (int k = 0; k < 10; ++k) {  // a tail that fades behind the head
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, 10, (head - 12 * (k + 1)) * deg, (head - 12 * k) * deg);
            stroke(cr, accent_light.with_alpha(1.0 - k / 10.0), 2.5);
        }
    }
    return c;
}

}  // namespace

void add_album_pictures(SkinPictures& out) {
    add_picture(out, "\\a\\03.png", draw_record());
    add_picture(out, "\\a\\01.png", draw_platter());
    add_picture(out, "\\a\\0.png", draw_tone_arm(true));
    add_picture(out, "\\a\\1.png", draw_tone_arm(false));
    add_picture(out, "\\a\\cord.png", draw_pull_cord());
    add_picture(out, "\\a\\vg.png", draw_hook());
    add_picture(out, "\\a\\vd.png", draw_lamp(118, true));
    add_picture(out, "\\a\\vd_1.png", draw_lamp(82, false));
    add_picture(out, "\\a\\lo.png", draw_loading_strip());
    add_picture(out, "\\icons\\logo2.png", draw_cover_logo());
    out.push_back({"\\icons\\loading.jpg", encode_jpeg(draw_user_picture(), 95)});
}

}  // namespace skin
