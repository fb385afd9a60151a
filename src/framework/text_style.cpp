#include "framework/text_style.h"

#include "framework/fonts.h"
#include "framework/toolkit_defaults.h"
#include "platform/graphics/picture_codec.h"
#include "platform/graphics/text_layout.h"

namespace {

using platform::StringAlignment;

// The lowest set bit of three wins; none gives nullopt.
std::optional<StringAlignment> first_alignment(FontStyleBits style, FontStyleBits near, FontStyleBits centre,
                                               FontStyleBits far) {
    if (style & near) return StringAlignment::Near;
    if (style & centre) return StringAlignment::Center;
    if (style & far) return StringAlignment::Far;
    return std::nullopt;
}

platform::RectF to_platform(const RectF& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

TextAlignment text_alignment_for(FontStyleBits style) {
    const StringAlignment across = first_alignment(style, FontStyleBit::AlignNear, FontStyleBit::AlignCenter,
                                                   FontStyleBit::AlignFar)
                                       .value_or(StringAlignment::Near);
    const StringAlignment line =
        first_alignment(style, FontStyleBit::LineNear, FontStyleBit::LineCenter, FontStyleBit::LineFar)
            .value_or(across);
    return {across, line};
}

uint32_t string_format_flags_for(FontStyleBits style, bool no_wrap) {
    uint32_t flags = platform::MeasureTrailingSpaces | platform::NoFontFallback;
    if (no_wrap) flags |= platform::NoWrap;
    if (style & FontStyleBit::Vertical) flags |= platform::DirectionVertical;
    return flags;
}

int font_style_for(FontStyleBits style) {
    int result = platform::FontRegular;
    if (style & FontStyleBit::Bold) result |= platform::FontBold;
    if (style & FontStyleBit::Italic) result |= platform::FontItalic;
    if (style & FontStyleBit::Strikeout) result |= platform::FontStrikeout;
    if (style & FontStyleBit::Underline) result |= platform::FontUnderline;
    return result;
}

Size glow_size_for(int32_t box_w, int32_t box_h) { return {box_w / 3, box_h / 3}; }

FontSpec default_font_spec() {
    return make_font_spec(default_font_style(), default_family_text(), default_font_size(), default_text_colour(),
                          default_shadow_colour());
}

TextStyle make_text_style(FontSpec& font_spec, bool no_wrap, bool typographic) {
    if (font_spec.size == 0) font_spec = default_font_spec();
    TextStyle style;
    platform::TextFormat format =
        typographic ? platform::TextFormat::generic_typographic() : platform::TextFormat::generic_default();
    format.flags = string_format_flags_for(font_spec.style, no_wrap);
    const TextAlignment alignment = text_alignment_for(font_spec.style);
    format.alignment = alignment.alignment;
    format.line_alignment = alignment.line_alignment;
    style.format = format;
    if (auto family = create_font_family(font_spec.family.to_utf16())) {
        style.font = platform::make_font(family->family, static_cast<float>(font_spec.size), font_style_for(font_spec.style));
    }
    if (font_spec.style & FontStyleBit::Shadow) {
        style.shadow = 1;
        style.shadow_brush = font_spec.shadow_colour;
    }
    style.brush = font_spec.colour;
    style.font_spec = font_spec;
    return style;
}

void free_text_style(TextStyle& style) {
    style.brush.reset();
    style.shadow_brush.reset();
    style.font.reset();
    style.format.reset();
    style.shadow = 0;
    style.font_spec.family.clear();
    style.font_spec.size = 0;
    style.font_spec.colour = 0;
    style.font_spec.style = 0;
    style.font_spec.shadow_colour = 0;
}

Size measure_text(const WideText& text, const TextStyle& style, Graphics*) {
    if (!style.font || !style.format) return {};
    const platform::TextMeasure m = platform::measure_string(text.to_utf16(), *style.font, *style.format);
    return {static_cast<int32_t>(m.box.w), static_cast<int32_t>(m.box.h)};
}

void draw_text(Graphics* graphics, const TextStyle& style, const WideText& text, const RectF& rect, bool exact) {
    if (!graphics || !style.font || !style.format || !style.brush) return;
    const std::u16string units = text.to_utf16();
    const platform::RectF layout = to_platform(rect);
    const platform::RectF box =
        exact ? layout : platform::measure_string(units, *style.font, *style.format, layout).box;
    const auto hint = static_cast<platform::TextRenderingHint>(text_rendering_hint());
    if (style.shadow && style.shadow_brush) {
        const int32_t full_w = static_cast<int32_t>(box.w), full_h = static_cast<int32_t>(box.h);
        const Size small_size = glow_size_for(full_w, full_h);
        // A box under 3 pixels has no glow; the text is still drawn.
        if (small_size.w > 0 && small_size.h > 0 && platform::picture_size_allowed(full_w, full_h)) {
            Image full(full_w, full_h);
            {
                Graphics g(full);
                g.set_text_rendering_hint(hint);
                platform::draw_string(g, units, *style.font, *style.format,
                                      {0, 0, static_cast<float>(full_w), static_cast<float>(full_h)},
                                      platform::SolidBrush{*style.shadow_brush});
            }
            Image small(small_size.w, small_size.h);
            {
                Graphics g(small);
                g.set_interpolation_mode(platform::InterpolationMode::HighQualityBicubic);
                g.set_compositing_quality(platform::CompositingQuality::HighQuality);
                g.set_smoothing_mode(platform::SmoothingMode::HighQuality);
                g.draw_image(full, platform::RectF{0, 0, static_cast<float>(small.width()),
                                                   static_cast<float>(small.height())});
            }
            // At the box, so a measured, aligned box keeps its glow behind the text.
            graphics->draw_image(small, platform::RectF{box.x, box.y, box.w, box.h});
        }
    }
    graphics->set_text_rendering_hint(hint);
    platform::draw_string(*graphics, units, *style.font, *style.format, layout, platform::SolidBrush{*style.brush});
}
