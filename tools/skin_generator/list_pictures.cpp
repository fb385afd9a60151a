// The row buttons of the song list, the result list and the chart lists, all
// on the dark list panels.
#include "canvas.h"
#include "glyphs.h"
#include "skin_pictures.h"

namespace skin {
namespace {

void small_icon(SkinPictures& out, const std::string& name, Glyph glyph, const Rgba& colour) {
    Canvas c(16, 16);
    draw_glyph(c.cr(), glyph, 0, 0, 16, {colour, stroke_small});
    add_picture(out, name, c);
}

// The 18 x 23 row buttons: a ring with a glyph, centred in the row's click zone.
void ring_button(SkinPictures& out, const std::string& name, Glyph glyph, double glyph_side) {
    Canvas c(18, 23);
    circle(c.cr(), 9, 11.5, 8.1);
    stroke(c.cr(), on_dark_rest, 1.3);
    const double nudge = glyph == Glyph::Play ? 0.8 : 0;
    draw_glyph(c.cr(), glyph, 9 - glyph_side / 2 + nudge, 11.5 - glyph_side / 2, glyph_side, {on_dark_hover, stroke_small});
    add_picture(out, name, c);
}

}  // namespace

void add_list_pictures(SkinPictures& out) {
    ring_button(out, "\\list\\1b.png", Glyph::Play, 11);
    ring_button(out, "\\list\\1t.png", Glyph::Pause, 11);
    ring_button(out, "\\menu\\Add.png", Glyph::Plus, 12);

    Canvas chart_play(16, 16);
    circle(chart_play.cr(), 8, 8, 7.5);
    fill(chart_play.cr(), accent);
    draw_glyph(chart_play.cr(), Glyph::Play, 3.8, 3, 10, {white, stroke_small});
    add_picture(out, "\\list\\t.png", chart_play);

    Canvas failed(16, 16);
    circle(failed.cr(), 8, 8, 7.5);
    fill(failed.cr(), danger);
    draw_glyph(failed.cr(), Glyph::ExclamationMark, 1, 1, 14, {white, 1.75});
    add_picture(out, "\\list\\cw.png", failed);

    small_icon(out, "\\list\\sc.png", Glyph::Close, on_dark_rest);
    small_icon(out, "\\list\\x.png", Glyph::Download, on_dark_rest);
    small_icon(out, "\\list\\xh1.png", Glyph::Heart, on_dark_rest);
    small_icon(out, "\\list\\xh2.png", Glyph::HeartFilled, accent_light);
    small_icon(out, "\\list\\m.png", Glyph::Dots, on_dark_rest);
    small_icon(out, "\\list\\mn.png", Glyph::ChevronDown, on_dark_rest);
    small_icon(out, "\\list\\mo.png", Glyph::ChevronRight, on_dark_rest);
    small_icon(out, "\\list\\s1.png", Glyph::Search, on_dark_hover.with_alpha(0.85));
}

}  // namespace skin
