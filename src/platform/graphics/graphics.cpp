#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

#include "platform/graphics/blit.h"
#include "platform/graphics/graphics_impl.h"

namespace platform {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

double channel(uint32_t argb, int shift) { return ((argb >> shift) & 255) / 255.0; }

cairo_extend_t extend_for(WrapMode wrap) {
    switch (wrap) {
    case WrapMode::Tile: return CAIRO_EXTEND_REPEAT;
    case WrapMode::Clamp: return CAIRO_EXTEND_PAD;
    default: return CAIRO_EXTEND_REFLECT;
    }
}

void add_stop(cairo_pattern_t* p, double offset, uint32_t from, uint32_t to, double t) {
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    cairo_pattern_add_color_stop_rgba(p, offset, mix(channel(from, 16), channel(to, 16)),
                                      mix(channel(from, 8), channel(to, 8)),
                                      mix(channel(from, 0), channel(to, 0)),
                                      mix(channel(from, 24), channel(to, 24)));
}

cairo_pattern_t* gradient_pattern(const LinearGradientBrush& b) {
    const RectF& r = b.rect;
    double x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y;
    switch (b.mode) {
    case LinearGradientMode::Horizontal: break;
    case LinearGradientMode::Vertical: x1 = r.x; y1 = r.y + r.h; break;
    case LinearGradientMode::ForwardDiagonal: y1 = r.y + r.h; break;
    case LinearGradientMode::BackwardDiagonal: x0 = r.x + r.w; x1 = r.x; y1 = r.y + r.h; break;
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    std::vector<float> positions = b.blend_positions;
    std::vector<float> factors = b.blend_factors;
    if (factors.empty() || factors.size() != positions.size()) {
        positions = {0.f, 1.f};
        factors = {0.f, 1.f};
    }
    for (size_t i = 0; i < factors.size(); ++i) {
        if (b.gamma_corrected && i > 0) {
            // Cairo blends in sRGB; extra stops follow a 2.2 gamma curve.
            constexpr int kSteps = 8;
            for (int s = 1; s < kSteps; ++s) {
                const double u = static_cast<double>(s) / kSteps;
                const double f = factors[i - 1] + (factors[i] - factors[i - 1]) * u;
                const double pos = positions[i - 1] + (positions[i] - positions[i - 1]) * u;
                add_stop(p, pos, b.from_argb, b.to_argb, std::pow(f, 1 / 2.2));
            }
        }
        const double f = b.gamma_corrected ? std::pow(factors[i], 1 / 2.2) : factors[i];
        add_stop(p, positions[i], b.from_argb, b.to_argb, f);
    }
    cairo_pattern_set_extend(p, extend_for(b.wrap));
    return p;
}

// Sets the brush as source in world space (the CTM must be the world).
void set_brush(cairo_t* cr, const Brush& brush) {
    if (const auto* solid = std::get_if<SolidBrush>(&brush)) {
        set_source_argb(cr, solid->argb);
    } else if (const auto* linear = std::get_if<LinearGradientBrush>(&brush)) {
        cairo_pattern_t* p = gradient_pattern(*linear);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
    } else if (const auto* texture = std::get_if<TextureBrush>(&brush)) {
        if (!texture->image || texture->image->empty()) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0);
            return;
        }
        auto image = wrap_surface(*texture->image);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(image.get());
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, -texture->origin.x, -texture->origin.y);
        cairo_pattern_set_matrix(p, &m);
        cairo_pattern_set_extend(p, extend_for(texture->wrap));
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
    }
}

void arc_path(cairo_t* cr, const RectF& box, float start_deg, float sweep_deg) {
    if (box.w == 0 || box.h == 0) {
        cairo_line_to(cr, box.x, box.y);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, box.x + box.w / 2.0, box.y + box.h / 2.0);
    cairo_scale(cr, box.w / 2.0, box.h / 2.0);
    const double a0 = start_deg * kDegToRad;
    const double a1 = (start_deg + sweep_deg) * kDegToRad;
    if (sweep_deg >= 0) {
        cairo_arc(cr, 0, 0, 1, a0, a1);
    } else {
        cairo_arc_negative(cr, 0, 0, 1, a0, a1);
    }
    cairo_restore(cr);
}

void replay(cairo_t* cr, const Path& path) {
    bool new_figure = true;
    for (const PathSegment& s : path.segments()) {
        switch (s.kind) {
        case PathSegment::Kind::Line:
            if (new_figure) cairo_move_to(cr, s.points[0].x, s.points[0].y);
            else cairo_line_to(cr, s.points[0].x, s.points[0].y);
            cairo_line_to(cr, s.points[1].x, s.points[1].y);
            break;
        case PathSegment::Kind::Arc:
            if (new_figure) cairo_new_sub_path(cr);
            arc_path(cr, s.box, s.start_deg, s.sweep_deg);
            break;
        case PathSegment::Kind::Bezier:
            if (new_figure) cairo_move_to(cr, s.points[0].x, s.points[0].y);
            else cairo_line_to(cr, s.points[0].x, s.points[0].y);
            cairo_curve_to(cr, s.points[1].x, s.points[1].y, s.points[2].x, s.points[2].y,
                           s.points[3].x, s.points[3].y);
            break;
        case PathSegment::Kind::Close:
            cairo_close_path(cr);
            new_figure = true;
            continue;
        case PathSegment::Kind::Break:
            new_figure = true;
            continue;
        }
        new_figure = false;
    }
}

cairo_filter_t filter_for(InterpolationMode mode) {
    switch (mode) {
    case InterpolationMode::NearestNeighbor: return CAIRO_FILTER_NEAREST;
    case InterpolationMode::HighQualityBicubic:
    case InterpolationMode::HighQualityBilinear:
    case InterpolationMode::High: return CAIRO_FILTER_GOOD;
    default: return CAIRO_FILTER_BILINEAR;
    }
}

const std::vector<double>& dash_pattern(DashStyle style) {
    static const std::vector<double> solid, dash{3, 1}, dot{1, 1}, dash_dot{3, 1, 1, 1},
        dash_dot_dot{3, 1, 1, 1, 1, 1};
    switch (style) {
    case DashStyle::Dash: return dash;
    case DashStyle::Dot: return dot;
    case DashStyle::DashDot: return dash_dot;
    case DashStyle::DashDotDot: return dash_dot_dot;
    default: return solid;
    }
}

}  // namespace

void set_source_brush(cairo_t* cr, const Brush& brush) { set_brush(cr, brush); }

void set_source_argb(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, channel(argb, 16), channel(argb, 8), channel(argb, 0), channel(argb, 24));
}

cairo_font_options_t* font_options_for(TextRenderingHint hint) {
    cairo_font_options_t* options = cairo_font_options_create();
    switch (hint) {
    case TextRenderingHint::SingleBitPerPixel:
    case TextRenderingHint::SingleBitPerPixelGridFit:
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        break;
    case TextRenderingHint::AntiAliasGridFit:
    case TextRenderingHint::ClearTypeGridFit:
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        break;
    default:
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        break;
    }
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    return options;
}

GraphicsImpl::GraphicsImpl(CairoSurfacePtr target) : surface(std::move(target)), cr_(cairo_create(surface.get())) {
    cairo_matrix_init_identity(&world);
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr_.get(), CAIRO_LINE_CAP_BUTT);
}

// The deferred clip is the pixel clip. One covering the whole surface clips
// nothing, so Cairo is left without one.
void GraphicsImpl::give_cairo_the_clip() {
    clip_deferred = false;
    cairo_t* cr = cr_.get();
    cairo_reset_clip(cr);
    const PixelRect& r = *pixel_clip;
    const PixelRect whole{0, 0, cairo_image_surface_get_width(surface.get()),
                          cairo_image_surface_get_height(surface.get())};
    if (intersect(r, whole) == whole) return;
    cairo_matrix_t before;
    cairo_get_matrix(cr, &before);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);  // as a clip's own path leaves it
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    cairo_set_matrix(cr, &before);
}

void GraphicsImpl::wrote_pixels(const PixelRect& area) {
    if (area.empty()) return;
    if (!written) {
        written = area;
        return;
    }
    const int left = std::min(written->x, area.x), top = std::min(written->y, area.y);
    const int right = std::max(written->x + written->w, area.x + area.w);
    const int bottom = std::max(written->y + written->h, area.y + area.h);
    written = PixelRect{left, top, right - left, bottom - top};
}

void GraphicsImpl::tell_cairo_of_writes() {
    cairo_surface_mark_dirty_rectangle(surface.get(), written->x, written->y, written->w, written->h);
    written.reset();
}

void GraphicsImpl::flush() {
    if (written) tell_cairo_of_writes();
    cairo_surface_flush(surface.get());
    cairo_drew = false;
}

Graphics::Graphics(Surface& target)
    : target_(&target), impl_(std::make_unique<GraphicsImpl>(wrap_surface(target))) {}

Graphics::~Graphics() { flush(); }

void Graphics::flush() { impl_->flush(); }

void Graphics::set_smoothing_mode(SmoothingMode mode) {
    smoothing_ = mode;
    const bool smooth = mode == SmoothingMode::AntiAlias || mode == SmoothingMode::HighQuality;
    const cairo_antialias_t antialias = smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE;
    if (antialias == impl_->antialias) return;
    impl_->antialias = antialias;
    cairo_set_antialias(impl_->context_unclipped(), antialias);
}

namespace {

bool same_rect(const RectF& a, const RectF& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool same_gradient(const LinearGradientBrush& a, const LinearGradientBrush& b) {
    return same_rect(a.rect, b.rect) && a.from_argb == b.from_argb && a.to_argb == b.to_argb && a.mode == b.mode &&
           a.blend_factors == b.blend_factors && a.blend_positions == b.blend_positions &&
           a.gamma_corrected == b.gamma_corrected && a.wrap == b.wrap;
}

// The brush as source in world space, a gradient's pattern kept for the next fill with the same brush.
void use_brush(GraphicsImpl& g, const Brush& brush) {
    const auto* linear = std::get_if<LinearGradientBrush>(&brush);
    if (!linear) return set_brush(g.context(), brush);
    if (!g.gradient || !same_gradient(*g.gradient, *linear)) {
        g.gradient_pattern.reset(gradient_pattern(*linear));
        g.gradient = *linear;
    }
    cairo_set_source(g.context(), g.gradient_pattern.get());
}

// The GDI+ pixel model in one place: unless the pixel offset is "half",
// world coordinates name pixel centres, half a device pixel from Cairo's.
void begin_shape(GraphicsImpl& g, PixelOffsetMode offset_mode, const Brush* brush) {
    cairo_t* cr = g.context();
    cairo_new_path(cr);
    g.use_world();
    if (brush) use_brush(g, *brush);
    const bool half = offset_mode == PixelOffsetMode::Half || offset_mode == PixelOffsetMode::HighQuality;
    if (!half) {
        cairo_matrix_t m = g.world;
        m.x0 += 0.5;
        m.y0 += 0.5;
        cairo_set_matrix(cr, &m);
    }
}

void fill_current(cairo_t* cr, FillMode mode) {
    cairo_set_fill_rule(cr, mode == FillMode::Alternate ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

void stroke_current(GraphicsImpl& g, const Pen& pen) {
    cairo_t* cr = g.context();
    cairo_save(cr);
    if (pen.unit == PenUnit::Pixel) cairo_identity_matrix(cr);
    // A pen narrower than a pixel still draws one pixel wide, as in GDI+.
    double width = pen.width;
    if (pen.unit == PenUnit::Pixel || width <= 0) {
        double ux = 1, uy = 0;
        cairo_device_to_user_distance(cr, &ux, &uy);
        const double one_pixel = std::hypot(ux, uy);
        if (width <= 0 || (pen.unit == PenUnit::Pixel && width < 1)) width = one_pixel;
    }
    cairo_set_line_width(cr, width);
    std::vector<double> dashes;
    if (pen.dash == DashStyle::Custom) {
        dashes.assign(pen.custom_dash.begin(), pen.custom_dash.end());
    } else {
        dashes = dash_pattern(pen.dash);
    }
    for (double& d : dashes) d *= width;
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
}

// The clip in device pixels when it is one whole-pixel rectangle or none
// (the whole surface); empty when everything is clipped; nothing when Cairo
// cannot put it as one rectangle. Kept until the clip changes: Cairo copies
// its list of rectangles on every question.
const std::optional<PixelRect>& pixel_clip(GraphicsImpl& g) {
    if (g.pixel_clip_known) return g.pixel_clip;
    cairo_t* cr = g.context();
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    g.pixel_clip.reset();
    if (list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 0) g.pixel_clip = PixelRect{};
    if (list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1) {
        const cairo_rectangle_t& r = list->rectangles[0];
        g.pixel_clip = PixelRect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                 static_cast<int>(r.height)};
    }
    cairo_rectangle_list_destroy(list);
    g.pixel_clip_known = true;
    return g.pixel_clip;
}

// A solid colour as Cairo hands it to the pixels: premultiplied through
// 16-bit channels, each kept to its high byte.
uint32_t cairo_solid_pixel(uint32_t argb) {
    const double alpha = channel(argb, 24);
    uint32_t pixel = argb & 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const auto wide = static_cast<uint32_t>(channel(argb, shift) * alpha * 65535.0 + 0.5);
        pixel |= (wide >> 8) << shift;
    }
    return pixel;
}

// x * a / 255 for the two bytes under 0x00FF00FF, rounded by `half` as Cairo's two rules round.
uint32_t scale_pair(uint32_t pair, uint32_t a, uint32_t half) {
    const uint32_t t = (pair & 0x00FF00FFu) * a + half;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Each byte of two pairs added, held at 255.
uint32_t add_saturated(uint32_t a, uint32_t b) {
    const uint32_t t = a + b;
    return (t | (0x01000100u - ((t >> 8) & 0x00FF00FFu))) & 0x00FF00FFu;
}

// A premultiplied pixel scaled by `coverage` of 255, as Cairo scales a colour by its mask.
uint32_t scaled(uint32_t pixel, uint32_t coverage) {
    return scale_pair(pixel, coverage, 0x00800080u) | scale_pair(pixel >> 8, coverage, 0x00800080u) << 8;
}

// One pixel with a solid colour covering it partly (`coverage` of 255), as
// Cairo composites it: an opaque colour is a linear blend (rounded by 127),
// any other the colour scaled by the coverage and laid OVER (rounded by 128).
uint32_t covered(uint32_t colour, uint32_t coverage, uint32_t d) {
    if (colour >> 24 == 255) {
        const uint32_t rest = 255 - coverage;
        return add_saturated(scale_pair(colour, coverage, 0x007F007Fu), scale_pair(d, rest, 0x007F007Fu)) |
               add_saturated(scale_pair(colour >> 8, coverage, 0x007F007Fu), scale_pair(d >> 8, rest, 0x007F007Fu))
                   << 8;
    }
    const uint32_t s = scaled(colour, coverage);
    return s + scaled(d, 255 - (s >> 24));
}

// One edge of a filled rectangle in device pixels: on a pixel boundary, or
// (antialiased) half into a pixel, or none when it is neither.
struct RectEdge {
    int pixel = 0;  // the first pixel at or past the edge
    bool half = false;
};

std::optional<RectEdge> rect_edge(double device, bool antialias) {
    const double twice = device * 2;
    if (twice != std::floor(twice) || std::abs(device) > 1e6) return std::nullopt;
    const bool half = twice != std::floor(device) * 2;
    // Without antialiasing Cairo rounds a half down to the pixel before it.
    if (half && !antialias) return RectEdge{static_cast<int>(std::floor(device)), false};
    return RectEdge{static_cast<int>(std::floor(device)), half};
}

// The rectangle between the corners in device pixels when the world only
// moves and every edge falls on a pixel boundary; nothing otherwise.
std::optional<PixelRect> whole_pixel_rect(const cairo_matrix_t& m, double left, double top, double right,
                                          double bottom) {
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0) return std::nullopt;
    const double edges[] = {left + m.x0, top + m.y0, right + m.x0, bottom + m.y0};
    for (double edge : edges)
        if (edge != std::floor(edge) || std::abs(edge) > 1e6) return std::nullopt;
    const auto x0 = static_cast<int>(std::min(edges[0], edges[2])), x1 = static_cast<int>(std::max(edges[0], edges[2]));
    const auto y0 = static_cast<int>(std::min(edges[1], edges[3])), y1 = static_cast<int>(std::max(edges[1], edges[3]));
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// Whether a shape within r (world units, a pixel of antialiasing and pen
// included) misses a rectangular clip: a partial paint then skips the Cairo
// set-up (patterns, gradients, sources) for what cannot show.
bool outside_clip(GraphicsImpl& g, const RectF& r) {
    const cairo_matrix_t& m = g.world;
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0) return false;
    const double left = std::floor(r.x + m.x0) - 2, top = std::floor(r.y + m.y0) - 2;
    const double right = std::ceil(static_cast<double>(r.x) + r.w + m.x0) + 2;
    const double bottom = std::ceil(static_cast<double>(r.y) + r.h + m.y0) + 2;
    if (!(right > left && bottom > top) || std::abs(left) > 1e6 || std::abs(top) > 1e6 || std::abs(right) > 1e6 ||
        std::abs(bottom) > 1e6)
        return false;
    const std::optional<PixelRect>& clip = pixel_clip(g);
    if (!clip) return false;
    return intersect(*clip, {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                             static_cast<int>(bottom - top)})
        .empty();
}

}  // namespace

// A solid rectangle whose edges fall on whole or half pixels, under a
// rectangular clip (or none), as the track of a seek bar or a panel's
// ground: the pixels Cairo would put, written straight into the target's,
// without the path, pattern and compositing Cairo sets up for each fill.
bool Graphics::fill_in_place(uint32_t argb, const RectF& r) {
    const cairo_matrix_t& m = impl_->world;
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || r.w <= 0 || r.h <= 0) return false;
    const bool half_offset = pixel_offset_ == PixelOffsetMode::Half || pixel_offset_ == PixelOffsetMode::HighQuality;
    const double offset = half_offset ? 0 : 0.5;
    const bool antialias = impl_->antialias != CAIRO_ANTIALIAS_NONE;
    const std::optional<RectEdge> left = rect_edge(r.x + m.x0 + offset, antialias);
    const std::optional<RectEdge> right = rect_edge(static_cast<double>(r.x) + r.w + m.x0 + offset, antialias);
    const std::optional<RectEdge> top = rect_edge(r.y + m.y0 + offset, antialias);
    const std::optional<RectEdge> bottom = rect_edge(static_cast<double>(r.y) + r.h + m.y0 + offset, antialias);
    if (!left || !right || !top || !bottom) return false;
    const std::optional<PixelRect>& clip = pixel_clip(*impl_);
    if (!clip) return false;
    // Pixels cut by a half edge are covered by half, a corner by a quarter.
    const int x1 = right->pixel + (right->half ? 1 : 0), y1 = bottom->pixel + (bottom->half ? 1 : 0);
    const PixelRect area = intersect(intersect(*clip, target_->bounds()),
                                     {left->pixel, top->pixel, x1 - left->pixel, y1 - top->pixel});
    if (area.empty()) return true;
    const uint32_t colour = cairo_solid_pixel(argb);
    if (colour == 0) return true;
    const bool half_left = left->half && area.x == left->pixel;
    const bool half_right = right->half && area.x + area.w == x1;
    const int inner_x = area.x + (half_left ? 1 : 0), inner_end = area.x + area.w - (half_right ? 1 : 0);
    impl_->before_writing_pixels();
    // A see-through colour scaled by a row's coverage is laid over it as a
    // picture's pixels are; an opaque one's smoothed rows blend otherwise.
    const bool opaque = colour >> 24 == 255;
    const uint32_t half_colour = scaled(colour, 128);
    const uint32_t* opaque_row = nullptr;  // a row whose run holds the opaque colour already
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* row = target_->row(y);
        const bool half_row = (top->half && y == top->pixel) || (bottom->half && y == bottom->pixel);
        const uint32_t edge = half_row ? 64 : 128;
        if (half_left) row[area.x] = covered(colour, edge, row[area.x]);
        if (half_right) row[inner_end] = covered(colour, edge, row[inner_end]);
        if (!half_row && opaque_row) {
            std::memcpy(row + inner_x, opaque_row + inner_x, static_cast<size_t>(inner_end - inner_x) * 4);
        } else if (!half_row) {
            over_solid_row(row + inner_x, colour, inner_end - inner_x);
            if (opaque) opaque_row = row;
        } else if (!opaque) {
            over_solid_row(row + inner_x, half_colour, inner_end - inner_x);
        } else {
            for (int x = inner_x; x < inner_end; ++x) row[x] = covered(colour, 128, row[x]);
        }
    }
    impl_->wrote_pixels(area);
    return true;
}

// A rectangle, the clip of every partial paint, goes to Cairo without the
// allocations of a path: the same corners, in the same order, as its path's.
void Graphics::set_clip(const RectF& r, CombineMode mode) {
    if (mode == CombineMode::Exclude) {
        Path path;
        path.add_rectangle(r);
        set_clip(path, mode);
        return;
    }
    const std::optional<PixelRect> before =
        mode == CombineMode::Replace ? std::optional(target_->bounds())
        : impl_->pixel_clip_known    ? impl_->pixel_clip
                                     : std::nullopt;
    const float right = r.x + r.w, bottom = r.y + r.h;
    // A whole-pixel rectangle over a whole-pixel clip is the pixel clip
    // itself: every partial paint sets one. Cairo gets it when it draws.
    if (const std::optional<PixelRect> rect = whole_pixel_rect(impl_->world, r.x, r.y, right, bottom);
        before && rect) {
        impl_->pixel_clip = intersect(*before, *rect);
        impl_->pixel_clip_known = true;
        impl_->clip_deferred = true;
        return;
    }
    cairo_t* cr = impl_->context();
    impl_->pixel_clip_known = false;
    if (mode == CombineMode::Replace) cairo_reset_clip(cr);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);  // a path's own, which a later fill may find
    impl_->use_world();
    cairo_move_to(cr, r.x, r.y);
    cairo_line_to(cr, right, r.y);
    cairo_line_to(cr, right, bottom);
    cairo_line_to(cr, r.x, bottom);
    cairo_close_path(cr);
    cairo_clip(cr);
}

void Graphics::set_clip(const Path& path, CombineMode mode) {
    if (mode == CombineMode::Replace) impl_->clip_deferred = false;
    cairo_t* cr = impl_->context();
    impl_->pixel_clip_known = false;
    if (mode == CombineMode::Replace) cairo_reset_clip(cr);
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    if (mode == CombineMode::Exclude) {
        // Everything outside the path: a huge outer rectangle, even-odd.
        cairo_rectangle(cr, -1e6, -1e6, 2e6, 2e6);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    } else {
        cairo_set_fill_rule(cr, path.fill_mode() == FillMode::Alternate ? CAIRO_FILL_RULE_EVEN_ODD
                                                                       : CAIRO_FILL_RULE_WINDING);
    }
    impl_->use_world();
    replay(cr, path);
    cairo_clip(cr);
}

void Graphics::reset_clip() {
    impl_->pixel_clip = target_->bounds();
    impl_->pixel_clip_known = true;
    impl_->clip_deferred = true;
}

void Graphics::translate(float dx, float dy) { cairo_matrix_translate(&impl_->world, dx, dy); }
void Graphics::rotate(float degrees) { cairo_matrix_rotate(&impl_->world, degrees * kDegToRad); }
void Graphics::scale(float sx, float sy) { cairo_matrix_scale(&impl_->world, sx, sy); }
void Graphics::reset_transform() { cairo_matrix_init_identity(&impl_->world); }

void Graphics::set_transform(const Matrix& m) {
    cairo_matrix_init(&impl_->world, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
}

Matrix Graphics::transform() const {
    const cairo_matrix_t& w = impl_->world;
    return {static_cast<float>(w.xx), static_cast<float>(w.yx), static_cast<float>(w.xy),
            static_cast<float>(w.yy), static_cast<float>(w.x0), static_cast<float>(w.y0)};
}

void Graphics::clear(uint32_t argb) {
    // Clearing to nothing within a rectangle, as every partial paint starts,
    // needs no Cairo state saved, set and restored.
    if (const std::optional<PixelRect> clip = argb == 0 ? pixel_clip(*impl_) : std::nullopt) {
        const PixelRect area = intersect(*clip, {0, 0, target_->width(), target_->height()});
        if (area.w <= 0 || area.h <= 0) return;
        impl_->before_writing_pixels();
        for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(target_->row(y) + area.x, area.w, 0u);
        impl_->wrote_pixels(area);
        return;
    }
    cairo_t* cr = impl_->context();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    set_source_argb(cr, argb);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Graphics::fill_rectangle(const Brush& brush, const RectF& r) {
    if (const auto* solid = std::get_if<SolidBrush>(&brush); solid && fill_in_place(solid->argb, r)) return;
    if (outside_clip(*impl_, r)) return;
    begin_shape(*impl_, pixel_offset_, &brush);
    cairo_rectangle(impl_->context(), r.x, r.y, r.w, r.h);
    fill_current(impl_->context(), FillMode::Winding);
}

void Graphics::fill_ellipse(const Brush& brush, const RectF& r) {
    Path path;
    path.add_ellipse(r);
    fill_path(brush, path);
}

void Graphics::fill_polygon(const Brush& brush, const std::vector<PointF>& points, FillMode mode) {
    Path path(mode);
    path.add_polygon(points);
    fill_path(brush, path);
}

void Graphics::fill_pie(const Brush& brush, const RectF& r, float start_deg, float sweep_deg) {
    Path path;
    path.add_pie(r.x, r.y, r.w, r.h, start_deg, sweep_deg);
    fill_path(brush, path);
}

void Graphics::fill_path(const Brush& brush, const Path& path) {
    begin_shape(*impl_, pixel_offset_, &brush);
    replay(impl_->context(), path);
    fill_current(impl_->context(), path.fill_mode());
}

void Graphics::draw_rectangle(const Pen& pen, const RectF& r) {
    Path path;
    path.add_rectangle(r);
    draw_path(pen, path);
}

void Graphics::draw_ellipse(const Pen& pen, const RectF& r) {
    Path path;
    path.add_ellipse(r);
    draw_path(pen, path);
}

void Graphics::draw_arc(const Pen& pen, const RectF& r, float start_deg, float sweep_deg) {
    Path path;
    path.add_arc(r.x, r.y, r.w, r.h, start_deg, sweep_deg);
    draw_path(pen, path);
}

void Graphics::draw_line(const Pen& pen, PointF a, PointF b) {
    Path path;
    path.add_line(a.x, a.y, b.x, b.y);
    draw_path(pen, path);
}

void Graphics::draw_lines(const Pen& pen, const std::vector<PointF>& points) {
    Path path;
    path.add_lines(points);
    draw_path(pen, path);
}

void Graphics::draw_polygon(const Pen& pen, const std::vector<PointF>& points) {
    Path path;
    path.add_polygon(points);
    draw_path(pen, path);
}

void Graphics::draw_bezier(const Pen& pen, PointF p1, PointF p2, PointF p3, PointF p4) {
    Path path;
    path.add_bezier(p1, p2, p3, p4);
    draw_path(pen, path);
}

void Graphics::draw_path(const Pen& pen, const Path& path) {
    begin_shape(*impl_, pixel_offset_, &pen.brush);
    replay(impl_->context(), path);
    stroke_current(*impl_, pen);
}

bool Graphics::draw_image(const Surface& image, const RectF& dst_in, const RectF& src_in, float alpha) {
    if (image.empty() || src_in.w <= 0 || src_in.h <= 0) return false;
    if (dst_in.w == 0 || dst_in.h == 0 || alpha <= 0) return true;
    RectF src = src_in, dst = dst_in;
    // Sampling stays inside a whole-pixel source part, so neighbouring parts
    // of a skin picture never bleed in.
    const bool whole_pixels = src.x == std::floor(src.x) && src.y == std::floor(src.y) &&
                              src.w == std::floor(src.w) && src.h == std::floor(src.h);
    if (whole_pixels) {
        // Only the part inside the picture is read; the destination shrinks with it.
        const float x0 = std::max(src.x, 0.f), y0 = std::max(src.y, 0.f);
        const float x1 = std::min(src.x + src.w, static_cast<float>(image.width()));
        const float y1 = std::min(src.y + src.h, static_cast<float>(image.height()));
        if (x1 <= x0 || y1 <= y0) return true;
        const float kx = dst.w / src.w, ky = dst.h / src.h;
        dst = {dst.x + (x0 - src.x) * kx, dst.y + (y0 - src.y) * ky, (x1 - x0) * kx, (y1 - y0) * ky};
        src = {x0, y0, x1 - x0, y1 - y0};
    }
    if (whole_pixels && alpha >= 1 && dst.w == src.w && dst.h == src.h && blend_in_place(image, dst, src)) return true;
    if (outside_clip(*impl_, dst)) return true;
    cairo_t* cr = impl_->context();
    auto source = wrap_surface(image);
    cairo_save(cr);
    impl_->use_world();
    cairo_new_path(cr);
    cairo_rectangle(cr, dst.x, dst.y, dst.w, dst.h);
    cairo_clip(cr);
    cairo_translate(cr, dst.x, dst.y);
    cairo_scale(cr, dst.w / src.w, dst.h / src.h);
    CairoSurfacePtr part;
    if (whole_pixels) {
        part.reset(cairo_surface_create_for_rectangle(source.get(), src.x, src.y, src.w, src.h));
        cairo_set_source_surface(cr, part.get(), 0, 0);
    } else {
        cairo_set_source_surface(cr, source.get(), -src.x, -src.y);
    }
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, filter_for(interpolation_));
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    if (alpha >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    return true;
}

// A picture placed pixel on pixel, unscaled, under a rectangular clip (or
// none): the same OVER as Cairo's, rounded as it rounds, straight into the
// target's pixels, without the Cairo state, clip and pattern set up for each
// picture (small pictures drawn many times a frame, as a spectrum's caps).
bool Graphics::blend_in_place(const Surface& image, const RectF& dst, const RectF& src) {
    const cairo_matrix_t& m = impl_->world;
    const double x = dst.x + m.x0, y = dst.y + m.y0;
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || x != std::floor(x) || y != std::floor(y) ||
        std::abs(x) > 1e6 || std::abs(y) > 1e6 || target_->blit_clip())  // Cairo draws past a blit clip
        return false;
    const std::optional<PixelRect>& clip = pixel_clip(*impl_);
    if (!clip) return false;
    const PixelRect to =
        intersect(*clip, {static_cast<int>(x), static_cast<int>(y), static_cast<int>(dst.w), static_cast<int>(dst.h)});
    if (to.w <= 0 || to.h <= 0) return true;
    const PixelRect from{static_cast<int>(src.x) + to.x - static_cast<int>(x),
                         static_cast<int>(src.y) + to.y - static_cast<int>(y), to.w, to.h};
    impl_->before_writing_pixels();
    alpha_blend(*target_, to, image, from, 255, BlendAlpha::PerPixel);
    impl_->wrote_pixels(to);
    return true;
}

bool Graphics::draw_image(const Surface& image, const RectF& dst, float alpha) {
    return draw_image(image, dst, {0, 0, static_cast<float>(image.width()), static_cast<float>(image.height())}, alpha);
}

bool Graphics::draw_image(const Surface& image, float x, float y, float alpha) {
    return draw_image(image, {x, y, static_cast<float>(image.width()), static_cast<float>(image.height())}, alpha);
}

}  // namespace platform
