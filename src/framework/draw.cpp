#include "framework/draw.h"

#include <cmath>

namespace {

platform::RectF to_rectf(const Rect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

}  // namespace

bool fill_rect(Graphics* graphics, ARGB colour, std::optional<int32_t> x, std::optional<int32_t> y, int32_t w,
               int32_t h) {
    if (!graphics) return false;
    graphics->fill_rectangle(platform::SolidBrush{colour}, to_rectf({x.value_or(0), y.value_or(0), w, h}));
    return true;
}

bool draw_rect_outline(Graphics* graphics, ARGB colour, std::optional<int32_t> x, std::optional<int32_t> y,
                       int32_t w, int32_t h, std::optional<int32_t> pen_width) {
    if (!graphics) return false;
    const int32_t width = pen_width.value_or(0) == 0 ? 1 : *pen_width;
    graphics->draw_rectangle(platform::solid_pen(colour, static_cast<float>(width), platform::PenUnit::Pixel),
                             to_rectf({x.value_or(0), y.value_or(0), w, h}));
    return true;
}

bool draw_icon(Graphics* graphics, const Image* icon, std::optional<int32_t> x, std::optional<int32_t> y,
               std::optional<int32_t> w, std::optional<int32_t> h) {
    if (!graphics || !icon) return false;
    return graphics->draw_image(*icon, to_rectf({x.value_or(0), y.value_or(0), w.value_or(16), h.value_or(16)}));
}

float transparency_alpha(std::optional<int32_t> n) {
    if (!n || *n <= 0) return 1;
    return (100 - *n) / 100.0f;
}

bool draw_image_alpha(const Image* image, Graphics* graphics, const ImageAlphaArgs& a) {
    if (!image || !graphics) return false;
    const auto size = [](std::optional<float> given, int natural) {
        return given ? std::trunc(*given) : static_cast<float>(natural);
    };
    const platform::RectF dst{a.dst_x.value_or(0), a.dst_y.value_or(0), size(a.dst_w, image->width()),
                              size(a.dst_h, image->height())};
    const platform::RectF src{a.src_x.value_or(0), a.src_y.value_or(0), size(a.src_w, image->width()),
                              size(a.src_h, image->height())};
    return graphics->draw_image(*image, dst, src, transparency_alpha(a.transparency));
}

platform::Path add_round_rect_path(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r) {
    const float d = 2.0f * r;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    platform::Path path(platform::FillMode::Alternate);
    path.add_arc(fx, fy, d, d, 180, 90);
    path.add_arc(fx + w - d, fy, d, d, 270, 90);
    path.add_arc(fx + w - d, fy + h - d, d, d, 0, 90);
    path.add_arc(fx, fy + h - d, d, d, 90, 90);
    path.close_figure();
    return path;
}

std::array<NineGridPart, 9> nine_grid_parts(int32_t x, int32_t y, int32_t w, int32_t h, const Rect& m,
                                            int32_t image_w, int32_t image_h) {
    const int32_t l = m.x, t = m.y, r = m.w, b = m.h;
    const int32_t right = x + w, bottom = y + h;
    const int32_t mid_w = w - l - r, mid_h = h - t - b;
    const int32_t src_mid_w = image_w - l - r, src_mid_h = image_h - t - b;
    return {{
        {{x, y, l, t}, {0, 0, l, t}},
        {{x + l, y, mid_w, t}, {l, 0, src_mid_w, t}},
        {{right - r, y, r, t}, {image_w - r, 0, r, t}},
        {{x, y + t, l, mid_h}, {0, t, l, src_mid_h}},
        {{x + l, y + t, mid_w, mid_h}, {l, t, src_mid_w, src_mid_h}},
        {{right - r, y + t, r, mid_h}, {image_w - r, t, r, src_mid_h}},
        {{x, bottom - b, l, b}, {0, image_h - b, l, b}},
        {{x + l, bottom - b, mid_w, b}, {l, image_h - b, src_mid_w, b}},
        {{right - r, bottom - b, r, b}, {image_w - r, image_h - b, r, b}},
    }};
}

void draw_nine_grid(Graphics* graphics, const Image* image, std::optional<int32_t> x, std::optional<int32_t> y,
                    int32_t w, int32_t h, const Rect& margins, std::optional<int32_t> opacity) {
    if (!graphics || !image) return;
    const float alpha = opacity && *opacity > 0 ? *opacity / 100.0f : 1.0f;
    for (const NineGridPart& part :
         nine_grid_parts(x.value_or(0), y.value_or(0), w, h, margins, image->width(), image->height())) {
        // A destination narrower than its margins would mirror the picture.
        if (part.dst.w <= 0 || part.dst.h <= 0 || part.src.w <= 0 || part.src.h <= 0) continue;
        graphics->draw_image(*image, to_rectf(part.dst), to_rectf(part.src), alpha);
    }
}

void fill_gradient(const Image* image, Graphics* graphics, ARGB colour) {
    if (!image || !graphics) return;
    const int32_t w = image->width(), h = image->height();
    const ARGB clear = pack_argb(0, argb_red(colour), argb_green(colour), argb_blue(colour));
    const Rect bands[] = {{w - 50, 0, 50, h}, {0, h - 50, w, 50}};
    const platform::LinearGradientMode modes[] = {platform::LinearGradientMode::Horizontal,
                                                  platform::LinearGradientMode::Vertical};
    for (int i = 0; i < 2; ++i) {
        platform::LinearGradientBrush brush;
        brush.rect = to_rectf(bands[i]);
        brush.from_argb = clear;
        brush.to_argb = colour;
        brush.mode = modes[i];
        brush.wrap = platform::WrapMode::Tile;
        graphics->fill_rectangle(brush, to_rectf(bands[i]));
    }
}
