#include "widgets/marquee_label.h"

#include <cmath>

#include "framework/draw.h"
#include "framework/toolkit_defaults.h"
#include "platform/graphics/picture_codec.h"
#include "platform/graphics/text_layout.h"
#include "widgets/widget_drawing.h"

namespace {

constexpr ARGB frame_fill = 0x48FFFFFF;
constexpr ARGB box_frame = 0xFF19B5F0;
constexpr ARGB hover_text = 0xA0FF0000;

}  // namespace

bool MarqueeLabel::create(Handle parent, const Rect& rect, const WideText& text, LabelFrame frame, FontSpec font,
                          int32_t interval_ms, bool visible, bool disabled, bool hover_highlight) {
    if (!attach(parent, rect, text, true, visible, disabled)) return false;
    interval_ = interval_ms;
    marquee_active_ = interval_ms;
    hover_highlight_ = hover_highlight ? 1 : 0;
    text_style_ = make_text_style(font);
    // Before the layout: a text that fits is drawn there, frame and all.
    frame_style_ = frame;
    if (interval_ != 0) layout_text();
    repaint();
    return true;
}

void MarqueeLabel::layout_text() {
    text_bitmap_.reset();
    text_width_.reset();
    // The elapsed time's label gets a new text every second: an interval of
    // 0 never scrolls, so its text is drawn straight and needs no measure.
    if (interval_ != 0) text_width_ = measured_text_width();
    if (text_width_ && *text_width_ > width()) {
        marquee_active_ = interval_;
        start_timer(timer_key, interval_, 0);
        render_text_bitmap();
        return;
    }
    stop_timer(timer_key);
    marquee_active_ = 0;
    invalidate();
}

int32_t MarqueeLabel::measured_text_width() const {
    float measured = 0;
    if (text_style_.font && text_style_.format)
        measured = platform::measure_string(widget.text.to_utf16(), *text_style_.font, *text_style_.format).box.w;
    return static_cast<int32_t>(std::lround(measured + 1));
}

void MarqueeLabel::render_text_bitmap() {
    const int32_t h = height(), w = text_width();
    if (!text_style_.font || !text_style_.format || !text_style_.brush || !platform::picture_size_allowed(w, h) ||
        h <= 0)
        return;
    text_bitmap_ = std::make_unique<Image>(w, h);
    platform::Graphics g(*text_bitmap_);
    g.set_text_rendering_hint(static_cast<platform::TextRenderingHint>(text_rendering_hint()));
    // The text alone: no glow, even when the style has one.
    platform::draw_string(g, widget.text.to_utf16(), *text_style_.font, *text_style_.format,
                          {0, 0, static_cast<float>(w), static_cast<float>(h)},
                          platform::SolidBrush{*text_style_.brush});
    g.flush();
}

int32_t MarqueeLabel::option(std::optional<int32_t> set) {
    if (set) option_ = *set;
    return option_;
}

void MarqueeLabel::set_text(const WideText& text) {
    // The elapsed time is set again every progress tick: the same text laid
    // out in the same font would be measured and shown again for nothing.
    // Its scrolling goes on, as a new layout would start it (a pause stops it).
    if (laid_out_ && widget.text.equals(text)) {
        if (interval_ != 0 && text_width_ > width()) start_timer(timer_key, interval_, 0);
        return;
    }
    Widget::set_text(text);
    layout_text();
    laid_out_ = true;
    // A text that fits was drawn by the layout already.
    if (scrolling()) invalidate();
}

LabelFrame MarqueeLabel::frame_style(std::optional<LabelFrame> set, bool redraw) {
    if (set) {
        frame_style_ = *set;
        if (redraw) invalidate();
    }
    return frame_style_;
}

FontSpec MarqueeLabel::font(std::optional<FontSpec> set) {
    if (set) {
        free_text_style(text_style_);
        text_style_ = make_text_style(*set);
        laid_out_ = false;
    }
    return text_style_.font_spec;
}

void MarqueeLabel::paint(platform::Graphics& graphics) {
    const int32_t w = width(), h = height();
    if (marquee_active_ != 0) {
        const MarqueeStrips strips = marquee_strips(scroll_.offset, text_width(), w);
        const float fh = static_cast<float>(h);
        if (strips.first_width > 0) {
            const float strip_w = static_cast<float>(strips.first_width);
            draw_image_part(&graphics, text_bitmap_.get(), 0, 0, strip_w, fh, static_cast<float>(strips.first_src_x),
                            0, strip_w, fh);
        }
        if (strips.has_second) {
            wrap_width_ = strips.wrap_width;
            draw_image_part(&graphics, text_bitmap_.get(), static_cast<float>(strips.second_x), 0);
        }
        return;
    }
    if (frame_style_ == LabelFrame::Box) {
        fill_rect(&graphics, frame_fill, 0, 0, w - 1, h - 1);
        draw_rect_outline(&graphics, box_frame, 0, 0, w - 1, h - 1, 1);
    } else if (frame_style_ == LabelFrame::Pill) {
        graphics.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        fill_round_rect(&graphics, frame_fill, 0, 0, w, h, static_cast<int32_t>(std::lround(h / 2.0)));
    }
    const RectF box = make_rect_f(0, 0, static_cast<float>(w), static_cast<float>(h));
    if (hover_highlight_ == 1 && hovered_ == 1) {
        draw_text_coloured(&graphics, text_style_, widget.text, box, hover_text);
    } else {
        draw_text(&graphics, text_style_, widget.text, box, true);
    }
}

void MarqueeLabel::on_timer(const TimerEvent& event) {
    if (event.key != timer_key) return;
    const MarqueeStep step = marquee_tick(scroll_, text_width(), width());
    if (!step.repaint) return;
    scroll_ = step.scroll;
    invalidate();
}

// A text or size the layout was not made for: the next set_text lays out again.
void MarqueeLabel::on_text_changed() { laid_out_ = false; }
void MarqueeLabel::on_resized() { laid_out_ = false; }

void MarqueeLabel::on_destroy() {
    free_text_style(text_style_);
    text_bitmap_.reset();
    stop_timer(timer_key);
    interval_ = 0;
}

void MarqueeLabel::on_mouse_enter() {
    hovered_ = 1;
    invalidate();
}

void MarqueeLabel::on_mouse_leave() {
    hovered_ = 0;
    invalidate();
}
