#include "framework/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/toolkit_defaults.h"
#include "platform/code_page.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture_codec.h"
#include "platform/graphics/text_layout.h"

namespace {

constexpr ColourValue kInvalidColour = -1;

ARGB argb_of(ColourValue colour) { return make_argb(colour); }

std::u16string utf16_of_bytes(std::string_view bytes) {
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
        if (unit == 0) break;  // the terminated length
        units += unit;
    }
    return units;
}

double angle_deg(double cx, double cy, double x, double y) {
    return std::atan2(y - cy, x - cx) * 180 / std::numbers::pi;
}

// GDI arcs run counter-clockwise from the first radial to the second.
float counter_clockwise_sweep(double start, double end) {
    double sweep = std::fmod(start - end, 360.0);
    if (sweep <= 0) sweep += 360;
    return static_cast<float>(-sweep);
}

platform::RectF inner_box(int32_t l, int32_t t, int32_t r, int32_t b) {
    return {static_cast<float>(l), static_cast<float>(t), static_cast<float>(r - l - 1), static_cast<float>(b - t - 1)};
}

}  // namespace

std::unique_ptr<Canvas> Canvas::clone() const {
    auto copy = std::make_unique<Canvas>();
    if (memory_) {
        copy->memory_ = std::make_unique<Image>(*memory_);
        copy->dc_ = copy->memory_.get();
    } else {
        copy->dc_ = dc_;
    }
    copy->pen_ = pen_;
    copy->brush_ = brush_;
    copy->font_ = font_;
    copy->position_ = position_;
    copy->text_colour_ = text_colour_;
    copy->text_align_ = text_align_;
    copy->bk_mode_ = bk_mode_;
    copy->char_extra_ = char_extra_;
    copy->graphics_mode_ = graphics_mode_;
    return copy;
}

bool Canvas::create_memory(int32_t width, int32_t height, int32_t bits_per_pixel) {
    free();
    if (width <= 0 || height <= 0 || bits_per_pixel != 32 || !platform::picture_size_allowed(width, height)) {
        return false;
    }
    memory_ = std::make_unique<Image>(width, height);
    dc_ = memory_.get();
    return true;
}

bool Canvas::create_compatible(Image* bitmap) {
    free();
    if (!bitmap) return false;
    dc_ = bitmap;
    return true;
}

bool Canvas::create_for_window(platform::WindowId window) {
    const platform::PixelRect r = platform::window_rect(window);
    return create_memory(r.w, r.h, 32);
}

bool Canvas::attach_window(Image* window_picture, bool) {
    if (!window_picture) return false;
    dc_ = window_picture;
    return true;
}

bool Canvas::free() {
    memory_.reset();
    dc_ = nullptr;
    return true;
}

CanvasObject Canvas::select_object(const CanvasObject& object) {
    if (const auto* pen = std::get_if<CanvasPen>(&object)) return std::exchange(pen_, *pen);
    if (const auto* brush = std::get_if<CanvasBrush>(&object)) return std::exchange(brush_, *brush);
    if (const auto* font = std::get_if<CanvasFont>(&object)) return std::exchange(font_, *font);
    if (const auto* bitmap = std::get_if<Image*>(&object)) {
        if (!*bitmap) return {};
        Image* previous = dc_;
        memory_.reset();
        dc_ = *bitmap;
        return previous;
    }
    return {};
}

CanvasObject Canvas::current_object(CanvasObjectType type) const {
    switch (type) {
    case CanvasObjectType::Pen: return pen_;
    case CanvasObjectType::Brush: return brush_;
    case CanvasObjectType::Font: return font_;
    case CanvasObjectType::Bitmap: return dc_;
    }
    return {};
}

Size Canvas::bitmap_info() const { return dc_ ? Size{dc_->width(), dc_->height()} : Size{}; }

ColourValue Canvas::get_pixel(int32_t x, int32_t y) const {
    if (!dc_ || x < 0 || y < 0 || x >= dc_->width() || y >= dc_->height()) return kInvalidColour;
    return colour_value_of(dc_->straight_pixel(x, y));
}

ColourValue Canvas::set_pixel(int32_t x, int32_t y, ColourValue colour) {
    if (!dc_ || x < 0 || y < 0 || x >= dc_->width() || y >= dc_->height()) return kInvalidColour;
    dc_->set_straight_pixel(x, y, argb_of(colour));
    return colour & 0xFFFFFF;
}

bool Canvas::set_text_colour(ColourValue colour) {
    text_colour_ = colour;
    return dc_ != nullptr;
}

uint32_t Canvas::set_text_align(uint32_t mode) { return std::exchange(text_align_, mode); }
BackgroundMode Canvas::set_bk_mode(BackgroundMode mode) { return std::exchange(bk_mode_, mode); }
int32_t Canvas::set_char_extra(int32_t spacing) { return std::exchange(char_extra_, spacing); }
int32_t Canvas::set_graphics_mode(int32_t mode) { return std::exchange(graphics_mode_, mode); }

bool Canvas::fill_and_outline(const platform::Path& path) {
    if (!dc_) return false;
    platform::Graphics g(*dc_);
    if (!brush_.hollow) g.fill_path(platform::SolidBrush{argb_of(brush_.colour)}, path);
    g.draw_path(platform::solid_pen(argb_of(pen_.colour), static_cast<float>(std::max(1, pen_.width)),
                                    platform::PenUnit::Pixel),
                path);
    return true;
}

bool Canvas::polygon(const std::vector<Point>& points, std::optional<size_t> count) {
    const size_t n = std::min(count.value_or(points.size()), points.size());
    if (n < 2) return false;
    std::vector<platform::PointF> corners;
    for (size_t i = 0; i < n; ++i) corners.push_back({static_cast<float>(points[i].x), static_cast<float>(points[i].y)});
    platform::Path path;
    path.add_polygon(corners);
    return fill_and_outline(path);
}

bool Canvas::paint_desktop() { return false; }

Point Canvas::move_to(int32_t x, int32_t y) { return std::exchange(position_, Point{x, y}); }

Point Canvas::move_to_get_old() {
    const Point old = move_to(0, 0);
    move_to(old.x, old.y);
    return old;
}

bool Canvas::line_to(int32_t x, int32_t y) {
    if (!dc_) return false;
    platform::Graphics g(*dc_);
    g.draw_line(platform::solid_pen(argb_of(pen_.colour), static_cast<float>(std::max(1, pen_.width)),
                                    platform::PenUnit::Pixel),
                {static_cast<float>(position_.x), static_cast<float>(position_.y)},
                {static_cast<float>(x), static_cast<float>(y)});
    position_ = {x, y};
    return true;
}

bool Canvas::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    platform::Path path;
    path.add_ellipse(inner_box(left, top, right, bottom));
    return fill_and_outline(path);
}

bool Canvas::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    platform::Path path;
    path.add_rectangle(inner_box(left, top, right, bottom));
    return fill_and_outline(path);
}

bool Canvas::round_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner_w,
                        std::optional<int32_t> corner_h) {
    const platform::RectF box = inner_box(left, top, right, bottom);
    const float cw = std::min<float>(static_cast<float>(corner_w), box.w);
    const float ch = std::min<float>(static_cast<float>(corner_h.value_or(corner_w)), box.h);
    platform::Path path;
    path.add_arc(box.x, box.y, cw, ch, 180, 90);
    path.add_arc(box.x + box.w - cw, box.y, cw, ch, 270, 90);
    path.add_arc(box.x + box.w - cw, box.y + box.h - ch, cw, ch, 0, 90);
    path.add_arc(box.x, box.y + box.h - ch, cw, ch, 90, 90);
    path.close_figure();
    return fill_and_outline(path);
}

bool Canvas::arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
                 int32_t y2) {
    if (!dc_) return false;
    const platform::RectF box = inner_box(left, top, right, bottom);
    const double cx = box.x + box.w / 2.0, cy = box.y + box.h / 2.0;
    const double start = angle_deg(cx, cy, x1, y1);
    platform::Graphics g(*dc_);
    g.draw_arc(platform::solid_pen(argb_of(pen_.colour), static_cast<float>(std::max(1, pen_.width)),
                                   platform::PenUnit::Pixel),
               box, static_cast<float>(start), counter_clockwise_sweep(start, angle_deg(cx, cy, x2, y2)));
    return true;
}

bool Canvas::chord(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
                   int32_t y2) {
    const platform::RectF box = inner_box(left, top, right, bottom);
    const double cx = box.x + box.w / 2.0, cy = box.y + box.h / 2.0;
    const double start = angle_deg(cx, cy, x1, y1);
    platform::Path path;
    path.add_arc(box.x, box.y, box.w, box.h, static_cast<float>(start),
                 counter_clockwise_sweep(start, angle_deg(cx, cy, x2, y2)));
    path.close_figure();
    return fill_and_outline(path);
}

bool Canvas::invert_rect(const EdgeRect& r) {
    if (!dc_) return false;
    platform::invert_pixels(*dc_, {r.left, r.top, r.right - r.left, r.bottom - r.top});
    return true;
}

bool Canvas::gradient_fill(const std::vector<TriVertex>& vertices,
                           const std::vector<std::array<uint32_t, 3>>& meshes, GradientMode mode) {
    if (!dc_) return false;
    const auto argb = [](const TriVertex& v) {
        return pack_argb(v.alpha >> 8, v.red >> 8, v.green >> 8, v.blue >> 8);
    };
    for (const auto& mesh : meshes) {
        const size_t count = mode == GradientMode::Triangle ? 3 : 2;
        for (size_t i = 0; i < count; ++i)
            if (mesh[i] >= vertices.size()) return false;
        if (mode != GradientMode::Triangle) {
            const TriVertex& a = vertices[mesh[0]];
            const TriVertex& b = vertices[mesh[1]];
            platform::LinearGradientBrush brush;
            brush.rect = {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x - a.x),
                          static_cast<float>(b.y - a.y)};
            brush.from_argb = argb(a);
            brush.to_argb = argb(b);
            brush.mode = mode == GradientMode::RectHorizontal ? platform::LinearGradientMode::Horizontal
                                                             : platform::LinearGradientMode::Vertical;
            brush.wrap = platform::WrapMode::Clamp;
            platform::Graphics g(*dc_);
            g.set_pixel_offset_mode(platform::PixelOffsetMode::Half);
            g.fill_rectangle(brush, brush.rect);
            continue;
        }
        // Triangles: each pixel centre takes the barycentric mix of the corners.
        const TriVertex& p0 = vertices[mesh[0]];
        const TriVertex& p1 = vertices[mesh[1]];
        const TriVertex& p2 = vertices[mesh[2]];
        const double area = static_cast<double>(p1.x - p0.x) * (p2.y - p0.y) - static_cast<double>(p2.x - p0.x) * (p1.y - p0.y);
        if (area == 0) continue;
        const platform::PixelRect box = platform::intersect(
            dc_->bounds(), {std::min({p0.x, p1.x, p2.x}), std::min({p0.y, p1.y, p2.y}),
                            std::max({p0.x, p1.x, p2.x}) - std::min({p0.x, p1.x, p2.x}) + 1,
                            std::max({p0.y, p1.y, p2.y}) - std::min({p0.y, p1.y, p2.y}) + 1});
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) {
                const double w1 = ((x - p0.x) * static_cast<double>(p2.y - p0.y) - (p2.x - p0.x) * static_cast<double>(y - p0.y)) / area;
                const double w2 = ((p1.x - p0.x) * static_cast<double>(y - p0.y) - (x - p0.x) * static_cast<double>(p1.y - p0.y)) / area;
                const double w0 = 1 - w1 - w2;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const auto mix = [&](uint16_t a, uint16_t b, uint16_t c) {
                    return static_cast<int32_t>((w0 * a + w1 * b + w2 * c) / 256);
                };
                dc_->set_straight_pixel(x, y, pack_argb(mix(p0.alpha, p1.alpha, p2.alpha), mix(p0.red, p1.red, p2.red),
                                                        mix(p0.green, p1.green, p2.green),
                                                        mix(p0.blue, p1.blue, p2.blue)));
            }
        }
    }
    return true;
}

bool Canvas::fill_region(const CanvasRegion& region, const CanvasBrush& brush) {
    if (!dc_) return false;
    platform::Graphics g(*dc_);
    for (const Rect& r : region) {
        g.fill_rectangle(platform::SolidBrush{argb_of(brush.colour)},
                         {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)});
    }
    return true;
}

bool Canvas::frame_region(const CanvasRegion& region, const CanvasBrush& brush, int32_t width, int32_t height) {
    CanvasRegion frame;
    for (const Rect& r : region) {
        frame.push_back({r.x, r.y, r.w, height});
        frame.push_back({r.x, r.y + r.h - height, r.w, height});
        frame.push_back({r.x, r.y, width, r.h});
        frame.push_back({r.x + r.w - width, r.y, width, r.h});
    }
    return fill_region(frame, brush);
}

bool Canvas::invert_region(const CanvasRegion& region) {
    if (!dc_) return false;
    for (const Rect& r : region) platform::invert_pixels(*dc_, {r.x, r.y, r.w, r.h});
    return true;
}

// The selected font, else the toolkit's default family at its default size.
CanvasFont Canvas::text_font() const {
    if (font_) return font_;
    return platform::make_font(platform::utf16_to_utf8(default_family_text().to_utf16()),
                               static_cast<float>(std::max(default_font_size(), 13)), 0);
}

Size Canvas::extent_of(std::u16string_view text) const {
    const CanvasFont font = text_font();
    if (!font) return {};
    const platform::TextMeasure m = platform::measure_string(text, *font, platform::TextFormat::generic_typographic());
    return {static_cast<int32_t>(m.box.w), static_cast<int32_t>(text.empty() ? font->height() : m.box.h)};
}

Size Canvas::text_extent(std::string_view ansi) const { return extent_of(platform::gb18030_to_utf16(ansi)); }
Size Canvas::text_extent_wide(std::string_view utf16_bytes) const { return extent_of(utf16_of_bytes(utf16_bytes)); }

bool Canvas::draw_text_units(std::u16string_view text, const Point& at) {
    if (!dc_) return false;
    const CanvasFont font = text_font();
    if (!font) return false;
    const Size size = extent_of(text);
    float x = static_cast<float>(at.x), y = static_cast<float>(at.y);
    if ((text_align_ & 6) == 6) x -= size.w / 2.0f;       // TA_CENTER
    else if (text_align_ & 2) x -= static_cast<float>(size.w);  // TA_RIGHT
    if (text_align_ & 8) y -= static_cast<float>(size.h);       // TA_BOTTOM (and baseline)
    platform::Graphics g(*dc_);
    if (bk_mode_ == BackgroundMode::Opaque) {
        g.fill_rectangle(platform::SolidBrush{0xFFFFFFFF}, {x, y, static_cast<float>(size.w), static_cast<float>(size.h)});
    }
    g.set_text_rendering_hint(platform::TextRenderingHint::AntiAlias);
    platform::draw_string(g, text, *font, platform::TextFormat::generic_typographic(), {x, y, 0, 0},
                          platform::SolidBrush{argb_of(text_colour_)});
    return true;
}

bool Canvas::text_out(std::string_view ansi, const Point& at) { return draw_text_units(platform::gb18030_to_utf16(ansi), at); }
bool Canvas::text_out_wide(std::string_view utf16_bytes, const Point& at) {
    return draw_text_units(utf16_of_bytes(utf16_bytes), at);
}

Canvas::Placement Canvas::place(const Transfer& t, int32_t default_src_w, int32_t default_src_h) const {
    const Size own = bitmap_info();
    Placement p;
    p.dst = {t.x.value_or(0), t.y.value_or(0), t.w.value_or(own.w), t.h.value_or(own.h)};
    p.src = {t.src_x.value_or(0), t.src_y.value_or(0), t.src_w.value_or(default_src_w),
             t.src_h.value_or(default_src_h)};
    return p;
}

bool Canvas::blit_to(Image* target, const Transfer& t) const {
    if (!dc_ || !target) return false;
    const Placement p = place(t, 0, 0);
    return platform::copy_pixels(*target, p.dst.x, p.dst.y, p.dst.w, p.dst.h, *dc_, p.src.x, p.src.y);
}

bool Canvas::blit_from(const Image* source, const Transfer& t) {
    if (!dc_ || !source) return false;
    const Placement p = place(t, 0, 0);
    return platform::copy_pixels(*dc_, p.dst.x, p.dst.y, p.dst.w, p.dst.h, *source, p.src.x, p.src.y);
}

bool Canvas::stretch_to(Image* target, const Transfer& t) const {
    if (!dc_ || !target) return false;
    const Placement p = place(t, width(), height());
    return platform::stretch_pixels(*target, p.dst, *dc_, p.src);
}

bool Canvas::stretch_from(const Image* source, const Transfer& t) {
    if (!dc_ || !source) return false;
    const Placement p = place(t, width(), height());
    return platform::stretch_pixels(*dc_, p.dst, *source, p.src);
}

bool Canvas::transparent_blit_to(Image* target, const Transfer& t, ColourValue transparent) const {
    if (!dc_ || !target) return false;
    const Placement p = place(t, width(), height());
    return platform::transparent_blit(*target, p.dst, *dc_, p.src, argb_of(transparent) & 0xFFFFFF);
}

bool Canvas::transparent_blit_from(const Image* source, const Transfer& t, ColourValue transparent) {
    if (!dc_ || !source) return false;
    const Placement p = place(t, width(), height());
    return platform::transparent_blit(*dc_, p.dst, *source, p.src, argb_of(transparent) & 0xFFFFFF);
}

bool Canvas::alpha_blend_to(Image* target, const Transfer& t, uint8_t alpha, bool constant_only) const {
    if (!dc_ || !target) return false;
    const Placement p = place(t, width(), height());
    return platform::alpha_blend(*target, p.dst, *dc_, p.src, alpha,
                                 constant_only ? platform::BlendAlpha::ConstantOnly : platform::BlendAlpha::PerPixel);
}

bool Canvas::alpha_blend_from(const Image* source, const Transfer& t, uint8_t alpha, bool constant_only) {
    if (!dc_ || !source) return false;
    const Placement p = place(t, width(), height());
    return platform::alpha_blend(*dc_, p.dst, *source, p.src, alpha,
                                 constant_only ? platform::BlendAlpha::ConstantOnly : platform::BlendAlpha::PerPixel);
}

namespace {

// A _canvas transfer runs from a canvas over the bitmap: every omitted size
// is the bitmap's.
Canvas::Transfer with_bitmap_size(Canvas::Transfer t, const Image& bitmap) {
    if (!t.w) t.w = bitmap.width();
    if (!t.h) t.h = bitmap.height();
    if (!t.src_w) t.src_w = bitmap.width();
    if (!t.src_h) t.src_h = bitmap.height();
    return t;
}

}  // namespace

bool Canvas::blit_canvas(const Image* bitmap, const Transfer& t) {
    return bitmap && blit_from(bitmap, with_bitmap_size(t, *bitmap));
}

bool Canvas::stretch_canvas(const Image* bitmap, const Transfer& t) {
    return bitmap && stretch_from(bitmap, with_bitmap_size(t, *bitmap));
}

bool Canvas::transparent_blit_canvas(const Image* bitmap, const Transfer& t, ColourValue transparent) {
    return bitmap && transparent_blit_from(bitmap, with_bitmap_size(t, *bitmap), transparent);
}

bool Canvas::alpha_blend_canvas(const Image* bitmap, const Transfer& t, uint8_t alpha, bool constant_only) {
    return bitmap && alpha_blend_from(bitmap, with_bitmap_size(t, *bitmap), alpha, constant_only);
}
