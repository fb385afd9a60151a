#include "canvas.h"
#include "skin_pictures.h"

namespace skin {

namespace {

// A night-sky gradient with soft accent glows; its average colour becomes the
// window's theme colour, a muted violet.
void paint_backdrop(cairo_t* cr, double width, double height) {
    cairo_rectangle(cr, 0, 0, width, height);
    fill_linear(cr, 0, 0, rgb(0x1A1C33), width, height, rgb(0x2A1530));
    cairo_rectangle(cr, 0, 0, width, height);
    fill_radial(cr, width * 0.8, height * 0.18, height * 0.75, accent.with_alpha(0.32), accent.with_alpha(0));
    cairo_rectangle(cr, 0, 0, width, height);
    fill_radial(cr, width * 0.12, height * 0.95, height * 0.7, accent_second.with_alpha(0.28), accent_second.with_alpha(0));
    cairo_rectangle(cr, 0, 0, width, height);
    fill_radial(cr, width * 0.45, height * 0.5, height * 0.6, rgb(0x3B82F6, 0.08), rgb(0x3B82F6, 0));
}

}  // namespace

std::string draw_default_background() {
    Canvas c(1010, 630);
    paint_backdrop(c.cr(), 1010, 630);
    return encode_jpeg(c, 92);
}

}  // namespace skin
