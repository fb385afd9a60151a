#include "platform/graphics/text_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/graphics/graphics_impl.h"
#include "platform/graphics/text_context.h"

namespace platform {
namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// UTF-8 of the text up to its first NUL, with the byte offset of each unit.
struct Utf8Text {
    std::string bytes;
    std::vector<int> byte_of_unit;  // one per UTF-16 unit, plus the end
};

Utf8Text to_utf8(std::u16string_view text) {
    Utf8Text out;
    const size_t end = std::min(text.find(u'\0'), text.size());
    out.bytes.reserve(end * 3);
    for (size_t i = 0; i < end; ++i) {
        out.byte_of_unit.push_back(static_cast<int>(out.bytes.size()));
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            out.byte_of_unit.push_back(static_cast<int>(out.bytes.size()));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            out.bytes += static_cast<char>(0xC0 | c >> 6);
            out.bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out.bytes += static_cast<char>(0xE0 | c >> 12);
            out.bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out.bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out.bytes += static_cast<char>(0xF0 | c >> 18);
            out.bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out.bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out.bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.byte_of_unit.push_back(static_cast<int>(out.bytes.size()));
    return out;
}

double offset_for(StringAlignment a, double free_space) {
    switch (a) {
    case StringAlignment::Center: return free_space / 2;
    case StringAlignment::Far: return free_space;
    default: return 0;
    }
}

// The text laid out in its frame: the layout box itself, or the box turned
// 90 degrees for vertical text (frame x runs down, frame y runs left).
struct Placed {
    LayoutPtr layout;
    double origin_x = 0, origin_y = 0;  // where the layout is drawn, in the frame
    RectF frame_box;                    // the text's box, in the frame
    int lines = 0;
    bool vertical = false;
    double frame_extent = 0;            // the frame's height (screen width when vertical)
};

Placed place(PangoContext* context, const Utf8Text& text, const Font& font, const TextFormat& format,
             const RectF& layout) {
    Placed p;
    p.vertical = format.flags & DirectionVertical;
    const double fw = p.vertical ? layout.h : layout.w;
    const double fh = p.vertical ? layout.w : layout.h;
    const double pad = format.typographic ? 0 : font.size_px() / 6.0;
    const bool wrap = fw > 0 && !(format.flags & NoWrap);

    // Vertical lines keep East Asian characters upright and turn the rest.
    const PangoGravity gravity = p.vertical ? PANGO_GRAVITY_EAST : PANGO_GRAVITY_SOUTH;
    if (pango_context_get_base_gravity(context) != gravity) pango_context_set_base_gravity(context, gravity);
    p.layout.reset(pango_layout_new(context));
    PangoLayout* l = p.layout.get();
    pango_layout_set_text(l, text.bytes.data(), static_cast<int>(text.bytes.size()));
    pango_layout_set_font_description(l, font.impl().description);
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.style() & FontUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.style() & FontStrikeout) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    if (format.flags & NoFontFallback) pango_attr_list_insert(attrs, pango_attr_fallback_new(FALSE));
    pango_layout_set_attributes(l, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_set_alignment(l, format.alignment == StringAlignment::Center ? PANGO_ALIGN_CENTER
                                  : format.alignment == StringAlignment::Far  ? PANGO_ALIGN_RIGHT
                                                                              : PANGO_ALIGN_LEFT);
    const double available = std::max(0.0, fw - 2 * pad);
    if (wrap) {
        pango_layout_set_width(l, static_cast<int>(available * PANGO_SCALE));
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    } else if (fw > 0 && (format.trimming == StringTrimming::EllipsisCharacter ||
                          format.trimming == StringTrimming::EllipsisWord ||
                          format.trimming == StringTrimming::EllipsisPath)) {
        pango_layout_set_width(l, static_cast<int>(available * PANGO_SCALE));
        pango_layout_set_ellipsize(l, format.trimming == StringTrimming::EllipsisPath ? PANGO_ELLIPSIZE_MIDDLE
                                                                                      : PANGO_ELLIPSIZE_END);
    }
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    // Character trimming: a line too long for the box keeps only the
    // characters that fit whole.
    const bool trims_whole_characters =
        format.trimming == StringTrimming::Character || format.trimming == StringTrimming::Word;
    if (!wrap && fw > 0 && trims_whole_characters && logical.width > available * PANGO_SCALE &&
        pango_layout_get_line_count(l) == 1) {
        int index = 0, trailing = 0;
        pango_layout_xy_to_index(l, static_cast<int>(available * PANGO_SCALE), 0, &index, &trailing);
        PangoRectangle pos;
        pango_layout_index_to_pos(l, index, &pos);
        if (pos.x + pos.width > available * PANGO_SCALE) trailing = 0;
        else if (trailing > 0) index = static_cast<int>(g_utf8_next_char(text.bytes.data() + index) - text.bytes.data());
        pango_layout_set_text(l, text.bytes.data(), std::min(index, static_cast<int>(text.bytes.size())));
        pango_layout_get_extents(l, nullptr, &logical);
    }
    const double lx = static_cast<double>(logical.x) / PANGO_SCALE;
    const double tw = static_cast<double>(logical.width) / PANGO_SCALE;
    const double th = static_cast<double>(logical.height) / PANGO_SCALE;
    p.lines = pango_layout_get_line_count(l);

    double box_x = 0;
    if (wrap) {
        p.origin_x = pad;
        box_x = pad + lx - pad;
    } else {
        double free_space = fw > 0 ? fw - (tw + 2 * pad) : 0;
        // A trimmed line that overflows keeps its start in view.
        if (free_space < 0 && format.trimming != StringTrimming::None) free_space = 0;
        box_x = offset_for(format.alignment, free_space);
        p.origin_x = box_x + pad - lx;
    }
    double free_height = fh > 0 ? fh - th : 0;
    if (free_height < 0 && format.trimming != StringTrimming::None) free_height = 0;
    p.origin_y = offset_for(format.line_alignment, free_height);
    double box_w = tw + 2 * pad;
    double box_h = th;
    if (fw > 0) box_w = std::min(box_w, fw);
    if (fh > 0) box_h = std::min(box_h, fh);
    p.frame_box = {static_cast<float>(box_x), static_cast<float>(std::max(0.0, p.origin_y)),
                   static_cast<float>(box_w), static_cast<float>(box_h)};
    p.frame_extent = fh > 0 ? fh : box_h;
    return p;
}

// A box in the frame, in layout-box coordinates.
RectF to_layout_space(const Placed& p, const RectF& layout, const RectF& b) {
    if (!p.vertical) return {layout.x + b.x, layout.y + b.y, b.w, b.h};
    return {static_cast<float>(layout.x + p.frame_extent - (b.y + b.h)), layout.y + b.x, b.h, b.w};
}

}  // namespace

TextMeasure measure_string(std::u16string_view text, const Font& font, const TextFormat& format,
                           const RectF& layout) {
    const Utf8Text utf8 = to_utf8(text);
    TextMeasure m;
    m.box = {layout.x, layout.y, 0, 0};
    if (utf8.bytes.empty()) return m;
    Placed p = place(measuring_context(), utf8, font, format, layout);
    m.box = to_layout_space(p, layout, p.frame_box);
    m.characters = static_cast<int>(utf8.byte_of_unit.size()) - 1;
    m.lines = p.lines;
    return m;
}

std::vector<RectF> measure_character_ranges(std::u16string_view text, const Font& font,
                                            const TextFormat& format, const RectF& layout,
                                            const std::vector<std::pair<int, int>>& ranges) {
    const Utf8Text utf8 = to_utf8(text);
    const int units = static_cast<int>(utf8.byte_of_unit.size()) - 1;
    std::vector<RectF> boxes(ranges.size());
    if (units == 0) return boxes;
    Placed p = place(measuring_context(), utf8, font, format, layout);
    for (size_t r = 0; r < ranges.size(); ++r) {
        const int first = std::max(0, ranges[r].first);
        const int last = std::min(units, ranges[r].first + ranges[r].second);
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (int u = first; u < last; ++u) {
            PangoRectangle pos;
            pango_layout_index_to_pos(p.layout.get(), utf8.byte_of_unit[u], &pos);
            const double x0 = p.origin_x + static_cast<double>(std::min(pos.x, pos.x + pos.width)) / PANGO_SCALE;
            const double x1 = p.origin_x + static_cast<double>(std::max(pos.x, pos.x + pos.width)) / PANGO_SCALE;
            const double y0 = p.origin_y + static_cast<double>(pos.y) / PANGO_SCALE;
            const double y1 = y0 + static_cast<double>(pos.height) / PANGO_SCALE;
            left = std::min(left, x0);
            right = std::max(right, x1);
            top = std::min(top, y0);
            bottom = std::max(bottom, y1);
        }
        if (right < left) continue;
        const RectF frame{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                          static_cast<float>(bottom - top)};
        boxes[r] = to_layout_space(p, layout, frame);
    }
    return boxes;
}

void draw_string(Graphics& graphics, std::u16string_view text, const Font& font, const TextFormat& format,
                 const RectF& layout, const Brush& brush) {
    const Utf8Text utf8 = to_utf8(text);
    if (utf8.bytes.empty()) return;
    GraphicsImpl& g = graphics.impl();
    cairo_t* cr = g.context();
    cairo_save(cr);
    cairo_new_path(cr);
    g.use_world();
    if (!(format.flags & NoClip) && layout.w > 0 && layout.h > 0) {
        cairo_rectangle(cr, layout.x, layout.y, layout.w, layout.h);
        cairo_clip(cr);
    }
    cairo_translate(cr, layout.x, layout.y);
    const bool vertical = format.flags & DirectionVertical;
    if (vertical) cairo_rotate(cr, std::numbers::pi / 2);
    PangoContext* context = drawing_context();
    pango_cairo_update_context(cr, context);
    cairo_font_options_t* options = font_options_for(graphics.text_rendering_hint());
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    Placed drawn = place(context, utf8, font, format, layout);
    // Screen x grows along -y of the turned frame.
    if (vertical) cairo_translate(cr, 0, -drawn.frame_extent);
    set_source_brush(cr, brush);
    cairo_move_to(cr, drawn.origin_x, drawn.origin_y);
    pango_cairo_show_layout(cr, drawn.layout.get());
    cairo_restore(cr);
}

}  // namespace platform
