#include "online/page_bar.h"

#include "framework/skin_window.h"
#include "widgets/widget_drawing.h"

#include <string>

PageBar search_page_bar;

namespace {

constexpr RectF previous_box{185, 6, 20, 20};
constexpr RectF next_box{415, 6, 20, 20};
constexpr int32_t page_boxes = 6;

RectF page_box(int32_t box) { return {static_cast<float>(195 + 30 * box), 6, 20, 20}; }

constexpr ARGB idle_fill = 0xAAFFFFFF;
constexpr ARGB disabled_fill = 0xFF606060;
constexpr ARGB highlight_fill = 0xFF000000;
constexpr ARGB highlight_outline = 0x96FFFFFF;
constexpr ARGB highlight_label = 0xFFFF0000;

}  // namespace

PageBar::~PageBar() { release(); }

bool PageBar::create(Handle parent, const Rect& rect) {
    if (!attach(parent, rect, {}, false, true)) return false;
    FontSpec font = make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignCenter | FontStyleBit::LineCenter,
                                   std::nullopt, std::nullopt, 0xFF000000);
    text_style_ = make_text_style(font, true);
    repaint();
    return true;
}

int32_t PageBar::current_page(std::optional<int32_t> set) {
    if (set) {
        current_page_ = *set;
        invalidate();
    }
    return current_page_;
}

int32_t PageBar::box_page(int32_t box) const {
    return box == page_boxes && current_page_ >= page_boxes ? current_page_ : box;
}

int32_t PageBar::page_box_at(Point point) const {
    if (!point_in_rect_f({0, 1, static_cast<float>(width()), 35}, point)) return 0;
    for (int32_t box = 1; box <= page_boxes; ++box)
        if (point_in_rect_f(page_box(box), point)) return box;
    return 0;
}

void PageBar::on_left_down(const MouseEvent& event) {
    const Point p = event.position;
    if (point_in_rect_f(previous_box, p)) {
        fire_event(NotifyCode::PageCommand, static_cast<int32_t>(PageBarCommand::Previous));
    } else if (point_in_rect_f(next_box, p)) {
        fire_event(NotifyCode::PageCommand, static_cast<int32_t>(PageBarCommand::Next));
    } else if (const int32_t box = page_box_at(p)) {
        set_cursor_kind(host(), CursorKind::Hand);
        fire_event(NotifyCode::PageCommand, static_cast<int32_t>(PageBarCommand::Page), box_page(box));
    }
}

void PageBar::on_mouse_move(const MouseEvent& event) {
    const Point p = event.position;
    if (point_in_rect_f(previous_box, p) || point_in_rect_f(next_box, p)) {
        set_cursor_kind(host(), CursorKind::Hand);
        hover_page_ = 0;
        invalidate();
    }
    if (const int32_t box = page_box_at(p)) {
        set_cursor_kind(host(), CursorKind::Hand);
        hover_page_ = box;
        invalidate();
    }
}

void PageBar::on_mouse_leave() {
    hover_page_ = 0;
    invalidate();
}

void PageBar::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const bool disabled = is_disabled();
    const ARGB plain_fill = disabled ? disabled_fill : idle_fill;
    draw_line(&g, 0x64FFFFFF, 0, 0, static_cast<float>(width()), 0, 1, 1);
    for (const auto& [box, label] : {std::pair{previous_box, u"<"}, std::pair{next_box, u">"}}) {
        fill_round_rect(&g, plain_fill, trunc_int(box.x), trunc_int(box.y), 20, 20, 10);
        draw_text(&g, text_style_, WideText::from_utf16(label), box, true);
    }
    for (int32_t box = 1; box <= page_boxes; ++box) {
        const RectF r = page_box(box);
        const bool highlighted =
            box < page_boxes ? (current_page_ == box || hover_page_ == box) : (current_page_ > 5 || hover_page_ > 5);
        const int32_t x = trunc_int(r.x), y = trunc_int(r.y);
        if (highlighted) {
            fill_round_rect(&g, highlight_fill, x, y, 20, 20, 10);
            draw_round_rect_outline(&g, highlight_outline, x, y, 20, 20, 10);
        } else {
            fill_round_rect(&g, plain_fill, x, y, 20, 20, 10);
        }
        const WideText label = make_wide_text(std::to_string(box_page(box)));
        const RectF label_box = box < page_boxes ? r : RectF{373, 6, 23, 20};
        if (highlighted)
            draw_text_coloured(&g, text_style_, label, label_box, highlight_label);
        else
            draw_text(&g, text_style_, label, label_box, true);
    }
}

void PageBar::on_destroy() {
    free_text_style(text_style_);
    hover_page_ = 0;
}
