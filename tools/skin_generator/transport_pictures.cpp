// Play, pause, previous and next of the bottom bar and of the tray panel,
// the play-mode button and the locate button.
#include <array>

#include "canvas.h"
#include "glyphs.h"
#include "skin_pictures.h"

namespace skin {
namespace {

// The round accent button every "play" and "pause" of the skin sits on.
void accent_disc(cairo_t* cr, double cx, double cy, double r, bool hover) {
    const Rgba top = hover ? accent_light.mix(white, 0.12) : accent_light;
    const Rgba bottom = hover ? accent_light : accent;
    circle(cr, cx, cy, r);
    fill_vertical(cr, cy - r, top, cy + r, bottom);
    circle(cr, cx, cy, r - 0.5);
    stroke(cr, white.with_alpha(0.18), 1);
}

void play_or_pause(SkinPictures& out, const std::string& name, int side, Glyph glyph, bool hover) {
    Canvas c(side, side);
    const double mid = side / 2.0;
    accent_disc(c.cr(), mid, mid, mid - 0.5, hover);
    const double g = side * 0.58;
    // The triangle's weight sits left of its box: nudge it to look centred.
    const double nudge = glyph == Glyph::Play ? side * 0.03 : 0;
    draw_glyph(c.cr(), glyph, mid - g / 2 + nudge, mid - g / 2, g, {white});
    add_picture(out, name, c);
}

// A glyph on the dark bar, brighter with a soft disc behind it when hovered.
void bar_glyph(SkinPictures& out, const std::string& name, int side, double glyph_side, Glyph glyph, bool hover,
               double stroke_px = stroke_regular) {
    Canvas c(side, side);
    if (hover) {
        circle(c.cr(), side / 2.0, side / 2.0, side / 2.0);
        fill(c.cr(), white.with_alpha(0.12));
    }
    draw_glyph_centred(c.cr(), glyph, side, side, glyph_side, {hover ? on_dark_hover : on_dark_rest, stroke_px});
    add_picture(out, name, c);
}

// "Locate the playing song": a crosshair round an accent dot, one drawing in two
// shades; hovered, the lines turn white and the dot lighter.
void locate_button(SkinPictures& out, const std::string& name, bool hover) {
    Canvas c(24, 24);
    cairo_t* cr = c.cr();
    const Rgba line = hover ? on_dark_hover : on_dark_rest.with_alpha(0.7);
    circle(cr, 12, 12, 6.5);
    stroke(cr, line, 1.75);
    for (auto [x0, y0, x1, y1] : {std::array{12.0, 2.5, 12.0, 5.5}, {12.0, 18.5, 12.0, 21.5},
                                  {2.5, 12.0, 5.5, 12.0}, {18.5, 12.0, 21.5, 12.0}}) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    }
    stroke(cr, line, 1.75);
    circle(cr, 12, 12, 2.75);
    fill(cr, hover ? accent_light : accent);
    add_picture(out, name, c);
}

// A glyph on the white tray panel: ink at rest, accent with a tint when hovered.
void panel_glyph(SkinPictures& out, const std::string& name, Glyph glyph, bool hover) {
    Canvas c(32, 32);
    if (hover) {
        circle(c.cr(), 16, 16, 15.5);
        fill(c.cr(), accent.with_alpha(0.12));
    }
    draw_glyph_centred(c.cr(), glyph, 32, 32, 20, {hover ? accent : ink});
    add_picture(out, name, c);
}

}  // namespace

void add_transport_pictures(SkinPictures& out) {
    // The halo round the 30-pixel play button: a soft accent ring, clean at both edges.
    Canvas backdrop(40, 40);
    circle(backdrop.cr(), 20, 20, 19);
    fill(backdrop.cr(), accent.with_alpha(0.16));
    circle(backdrop.cr(), 20, 20, 18.5);
    stroke(backdrop.cr(), accent_light.with_alpha(0.6), 1.5);
    add_picture(out, "\\pay\\abc.png", backdrop);

    play_or_pause(out, "\\pay\\b.png", 30, Glyph::Play, false);
    play_or_pause(out, "\\pay\\z.png", 30, Glyph::Pause, false);
    bar_glyph(out, "\\pay\\s1.png", 20, 18, Glyph::Previous, false);
    bar_glyph(out, "\\pay\\s2.png", 20, 18, Glyph::Previous, true);
    bar_glyph(out, "\\pay\\x1.png", 20, 18, Glyph::Next, false);
    bar_glyph(out, "\\pay\\x2.png", 20, 18, Glyph::Next, true);

    panel_glyph(out, "\\menu\\Back_normal.png", Glyph::Previous, false);
    panel_glyph(out, "\\menu\\Back_hover.png", Glyph::Previous, true);
    panel_glyph(out, "\\menu\\Forward_normal.png", Glyph::Next, false);
    panel_glyph(out, "\\menu\\Forward_hover.png", Glyph::Next, true);
    play_or_pause(out, "\\menu\\Play_normal.png", 32, Glyph::Play, false);
    play_or_pause(out, "\\menu\\Play_hover.png", 32, Glyph::Play, true);
    play_or_pause(out, "\\menu\\Pause_normal.png", 32, Glyph::Pause, false);
    play_or_pause(out, "\\menu\\Pause_hover.png", 32, Glyph::Pause, true);

    // Play modes 1-5: list loop, play once, repeat one, shuffle, in order.
    constexpr Glyph modes[] = {Glyph::ListLoop, Glyph::PlayOnce, Glyph::RepeatOne, Glyph::Shuffle, Glyph::Sequence};
    for (int mode = 1; mode <= 5; ++mode) {
        bar_glyph(out, "\\b\\xh_" + std::to_string(mode) + ".png", 26, 22, modes[mode - 1], false, 1.75);
        bar_glyph(out, "\\b\\xh_q" + std::to_string(mode) + ".png", 26, 22, modes[mode - 1], true, 1.75);
    }

    locate_button(out, "\\a\\po2.png", false);
    locate_button(out, "\\a\\po1.png", true);
}

}  // namespace skin
