// MarqueeLabel: the toolkit's text label, optionally on a translucent box or
// pill and optionally red under the pointer. Given a scroll interval and a
// text wider than itself it becomes a marquee: after a pause of 100 ticks the
// text moves left a pixel per tick, followed seamlessly by its own copy. The
// scrolling text is rendered once per text change, so a tick only copies two
// strips of that picture. Focusable; fires nothing of its own.
// Change the text with the label's own set_text, which lays it out again;
// the base's set_text_ansi redraws without a new layout. UI thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/image.h"
#include "framework/text_style.h"
#include "framework/value_records.h"
#include "framework/wide_text.h"
#include "widgets/marquee_scroll.h"
#include "widgets/widget.h"

enum class LabelFrame : int32_t {
    None = 0,
    Box = 1,   // translucent white box with a blue 1-pixel frame
    Pill = 2,  // translucent white rounded pill
};

class MarqueeLabel : public Widget {
public:
    static constexpr int32_t timer_key = 22878;

    // An interval of 0 never scrolls. False when attached already.
    bool create(Handle parent, const Rect& rect, const WideText& text, LabelFrame frame, FontSpec font,
                int32_t interval_ms, bool visible = true, bool disabled = false, bool hover_highlight = false);
    // Measures the text and starts or stops the marquee. Stopping it redraws
    // the label; after a start the caller repaints. A label that never
    // scrolls has nothing to decide and measures nothing.
    void layout_text();
    // A value kept for the owner; the label never reads it.
    int32_t option(std::optional<int32_t> set = std::nullopt);
    // Lays out again, then invalidates; the text it shows already, in the
    // font it was laid out in, changes nothing.
    void set_text(const WideText& text);
    LabelFrame frame_style(std::optional<LabelFrame> set = std::nullopt, bool redraw = false);
    // Setting builds a new style; no layout, no repaint. Returns the style's font_spec.
    FontSpec font(std::optional<FontSpec> set = std::nullopt);

    bool scrolling() const { return marquee_active_ != 0; }
    // The text's width + 1; a label that never scrolls measures it only when asked.
    int32_t text_width() const { return text_width_ ? *text_width_ : measured_text_width(); }
    const MarqueeScroll& scroll() const { return scroll_; }

protected:
    void paint(platform::Graphics& graphics) override;
    void on_timer(const TimerEvent& event) override;
    void on_text_changed() override;
    void on_resized() override;
    void on_destroy() override;
    void on_mouse_enter() override;
    void on_mouse_leave() override;

private:
    int32_t measured_text_width() const;
    void render_text_bitmap();

    TextStyle text_style_;
    LabelFrame frame_style_ = LabelFrame::None;
    int32_t interval_ = 0;
    ImagePtr text_bitmap_;  // text_width x height while scrolling
    std::optional<int32_t> text_width_;  // measured width + 1; none until a scrolling label is laid out
    MarqueeScroll scroll_;
    int32_t wrap_width_ = 0;
    int32_t marquee_active_ = 0;  // the interval while the text does not fit
    int32_t option_ = 0;
    int32_t hover_highlight_ = 0;
    int32_t hovered_ = 0;
    bool laid_out_ = false;  // set_text laid out the text shown, in the current font and size
};
