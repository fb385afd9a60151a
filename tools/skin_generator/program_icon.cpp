// The program icon: white notes on a rounded accent square, drawn for every
// size a desktop asks for, with strokes that stay crisp at the small ones.
#include <algorithm>

#include "canvas.h"
#include "glyphs.h"
#include "icon_file_writer.h"
#include "skin_pictures.h"

namespace skin {
namespace {

Canvas draw_icon(int side) {
    Canvas c(side, side);
    cairo_t* cr = c.cr();
    const double s = side;
    const double inset = side <= 24 ? 0.5 : s * 0.04;
    rounded_rect(cr, inset, inset, s - 2 * inset, s - 2 * inset, s * 0.22);
    fill_linear(cr, 0, 0, accent_light, s, s, rgb(0x6D28D9));
    rounded_rect(cr, inset, inset, s - 2 * inset, s - 2 * inset, s * 0.22);
    fill_radial(cr, s * 0.25, s * 0.1, s * 0.8, white.with_alpha(0.16), white.with_alpha(0));
    const double glyph = s * (side <= 24 ? 0.86 : 0.7);
    const double stroke_px = std::max(1.5, s / 14);
    draw_glyph_centred(cr, Glyph::Notes, s, s, glyph, {white, stroke_px});
    return c;
}

}  // namespace

ProgramIcon draw_program_icon() {
    ProgramIcon icon;
    std::vector<IconImage> images;
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        Canvas c = draw_icon(side);
        icon.pngs.push_back({side, c.png()});
        // Large sizes go in as PNG, as desktops expect; small ones as DIBs.
        const bool as_png = side >= 128;
        images.push_back({side, side, as_png ? std::vector<uint32_t>{} : c.straight_pixels(), 0, 0, as_png,
                          as_png ? c.png() : std::string{}});
    }
    icon.ico = write_icon_file(IconFileKind::Icon, images);
    return icon;
}

}  // namespace skin
