// Icons of the light pop-up menus and of the white tray panel: line glyphs in
// the ink colour, drawn at the 16 x 16 the menus show them at.
#include "canvas.h"
#include "glyphs.h"
#include "skin_pictures.h"

namespace skin {
namespace {

void menu_icon(SkinPictures& out, const std::string& name, Glyph glyph, const Rgba& colour = ink) {
    Canvas c(16, 16);
    draw_glyph(c.cr(), glyph, 0, 0, 16, {colour, stroke_small});
    out.push_back({name, c.png()});
}

// A mark inside a ring, as help and information icons are drawn.
void ringed_menu_icon(SkinPictures& out, const std::string& name, Glyph mark) {
    Canvas c(16, 16);
    circle(c.cr(), 8, 8, 7);
    stroke(c.cr(), ink, stroke_small);
    draw_glyph(c.cr(), mark, 2, 2, 12, {ink, stroke_small});
    out.push_back({name, c.png()});
}

// The two large menu pictures are stored as 8-bit palette PNGs, as their names
// say; the menu shrinks them to 16 x 16, so the strokes are drawn to scale.
void large_menu_icon(SkinPictures& out, const std::string& name, Glyph glyph) {
    Canvas c(87, 87);
    draw_glyph(c.cr(), glyph, 0, 0, 87, {ink, stroke_small * 87 / 16});
    out.push_back({name, encode_palette_png(c)});
}

}  // namespace

void add_menu_pictures(SkinPictures& out) {
    menu_icon(out, "\\menu\\Settings.png", Glyph::Gear);
    ringed_menu_icon(out, "\\menu\\Help.png", Glyph::QuestionMark);
    menu_icon(out, "\\menu\\lrc.png", Glyph::Lyrics);
    menu_icon(out, "\\menu\\Lock.png", Glyph::Lock);
    menu_icon(out, "\\menu\\Update.png", Glyph::Refresh);
    menu_icon(out, "\\menu\\Exit.png", Glyph::Power, danger);
    menu_icon(out, "\\menu\\Yes.png", Glyph::Check, accent);
    menu_icon(out, "\\b\\skn.png", Glyph::Palette);
    menu_icon(out, "\\b\\eq.png", Glyph::Sliders);
    menu_icon(out, "\\b\\j.png", Glyph::Globe);
    menu_icon(out, "\\list\\w.png", Glyph::Folder);
    menu_icon(out, "\\list\\fxh.png", Glyph::Share);
    large_menu_icon(out, "\\b\\00143[87x87x8BPP].png", Glyph::ScanMusic);
    large_menu_icon(out, "\\b\\00144[87x87x8BPP].png", Glyph::AddMusic);
}

}  // namespace skin
