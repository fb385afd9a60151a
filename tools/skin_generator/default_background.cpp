// "\BIN\res\Default.do", the default window background. The window takes its
// average colour as the theme colour that tints list rows, the seek bar and
// the volume knob, so the picture is kept rich in colour, not near black,
// while staying dark enough under white text.
#include "canvas.h"
#include "skin_pictures.h"

namespace skin {

std::string draw_default_background() {
    constexpr double w = 1010, h = 630;
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fill_linear(cr, 0, 0, rgb(0x2B2866), w, h, rgb(0x5C1F52));
    cairo_rectangle(cr, 0, 0, w, h);
    fill_radial(cr, w * 0.82, h * 0.12, h * 0.85, accent.with_alpha(0.5), accent.with_alpha(0));
    cairo_rectangle(cr, 0, 0, w, h);
    fill_radial(cr, w * 0.08, h * 0.92, h * 0.8, accent_second.with_alpha(0.42), accent_second.with_alpha(0));
    // A few large soft lights for depth.
    struct Light {
        double x, y, r, alpha;
    };
    constexpr Light lights[] = {{0.35, 0.3, 0.22, 0.06}, {0.62, 0.68, 0.3, 0.05}, {0.9, 0.55, 0.14, 0.05}};
    for (const Light& light : lights) {
        circle(cr, w * light.x, h * light.y, h * light.r);
        fill_radial(cr, w * light.x, h * light.y, h * light.r, white.with_alpha(light.alpha), white.with_alpha(0));
    }
    // Darker along the bottom, where the transport controls sit.
    cairo_rectangle(cr, 0, h - 160, w, 160);
    fill_vertical(cr, h - 160, rgb(0, 0), h, rgb(0, 0.35));
    return encode_jpeg(c, 92);
}

}  // namespace skin
