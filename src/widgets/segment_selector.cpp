#include "widgets/segment_selector.h"

#include "framework/skin_window.h"
#include "widgets/widget_drawing.h"

namespace {

struct Badge {
    Rect shape;
    RectF caption;
    ARGB lit;
};

constexpr Badge badges[4] = {
    {{1, 1, 40, 14}, {2, 2, 39, 14}, 0x64FF0000},
    {{47, 1, 40, 14}, {48, 2, 39, 14}, 0x640000FF},
    {{92, 1, 40, 14}, {94, 2, 39, 14}, 0x6400FF00},
    {{137, 1, 40, 14}, {138, 2, 39, 14}, 0x649000FF},
};
constexpr ARGB outline_colour = 0xB4FFFFFF;

}  // namespace

int32_t segment_at(Point point) {
    for (int32_t k = 0; k < 4; ++k) {
        if (point_in_rect_f(rect_to_rectf(badges[k].shape), point)) return k + 1;
    }
    return 0;
}

SegmentSelector::~SegmentSelector() { release(); }

bool SegmentSelector::create(Handle parent, const Rect& rect) {
    if (!attach(parent, rect, WideText{}, false, false, false)) return false;
    FontSpec font_spec = make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignCenter, std::nullopt, 11, 0xC8FFFFFF);
    text_style_ = make_text_style(font_spec);
    repaint();
    return true;
}

void SegmentSelector::set_labels(std::string_view label1, std::string_view label2, std::string_view label3) {
    labels_[0] = label1;
    labels_[1] = label2;
    labels_[2] = label3;
    invalidate();
}

void SegmentSelector::set_flag(int32_t flag) {
    flag_ = flag;
    invalidate();
}

void SegmentSelector::notify(NotifyCode code, int32_t a1) { fire_event(code, a1); }

void SegmentSelector::on_left_down(const MouseEvent& event) {
    if (int32_t k = segment_at(event.position)) notify(NotifyCode::SegmentChosen, k);
}

void SegmentSelector::on_mouse_move(const MouseEvent& event) {
    // The gaps between badges keep the last badge lit.
    if (int32_t k = segment_at(event.position)) {
        set_cursor_kind(host(), CursorKind::Hand);
        hovered_ = k;
    }
    invalidate();
}

void SegmentSelector::on_mouse_leave() {
    hovered_ = 0;
    invalidate();
}

void SegmentSelector::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    for (int32_t k = 1; k <= 4; ++k) {
        const Badge& b = badges[k - 1];
        if (hovered_ == k || (k == 4 && flag_ != 0)) fill_round_rect(&g, b.lit, b.shape.x, b.shape.y, b.shape.w, b.shape.h, 7);
    }
    for (int32_t k = 1; k <= 4; ++k) {
        const Badge& b = badges[k - 1];
        draw_round_rect_outline(&g, outline_colour, b.shape.x, b.shape.y, b.shape.w, b.shape.h, 7, 1);
        const WideText caption = k == 4 ? make_wide_text("lyric") : make_wide_text(labels_[k - 1]);
        draw_text(&g, text_style_, caption, b.caption, true);
    }
}

void SegmentSelector::on_destroy() {
    free_text_style(text_style_);
    for (std::string& label : labels_) label.clear();
    hovered_ = flag_ = 0;
}
