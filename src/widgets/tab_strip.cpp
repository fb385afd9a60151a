#include "widgets/tab_strip.h"

#include "framework/skin_window.h"
#include "widgets/widget_drawing.h"

namespace {

constexpr ARGB red_caption = 0xB4FF0000;
constexpr ARGB baseline_colour = 0x96FFFFFF;

float tab_x(int32_t i) { return 70.0f * static_cast<float>(i); }

}  // namespace

int32_t tab_at(Point point, int32_t tab_count, int32_t strip_width) {
    if (!point_in_rect_f(make_rect_f(0, 1, static_cast<float>(strip_width), 35), point)) return 0;
    for (int32_t i = 1; i <= tab_count; ++i) {
        if (point_in_rect_f(make_rect_f(tab_x(i) + 10, 1, 65, 30), point)) return i;
    }
    return 0;
}

TabStrip::~TabStrip() { release(); }

bool TabStrip::create(Handle parent, const Rect& rect) {
    if (!attach(parent, rect, WideText{}, false, true, false)) return false;
    FontSpec label = make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineCenter, std::nullopt, 15, 0xFFFFFFFF);
    FontSpec tab = make_font_spec(FontStyleBit::AlignCenter | FontStyleBit::LineCenter, std::nullopt, 15, 0xFFFFFFFF);
    label_style_ = make_text_style(label);
    tab_style_ = make_text_style(tab);
    tabs_.clear();
    selected_ = 1;
    repaint();
    return true;
}

void TabStrip::add_tab(std::string_view text) {
    if (!text.empty() && lacks_tab(text)) tabs_.emplace_back(text);
}

bool TabStrip::lacks_tab(std::string_view text) const {
    for (const std::string& tab : tabs_) {
        if (tab == text) return false;
    }
    return true;
}

void TabStrip::clear() { tabs_.clear(); }

void TabStrip::notify(NotifyCode code, int32_t a1) { fire_event(code, a1); }

void TabStrip::on_left_down(const MouseEvent& event) {
    if (int32_t i = tab_at(event.position, tab_count(), width())) {
        selected_ = i;
        invalidate();
        notify(NotifyCode::TabClicked, i);
    }
}

void TabStrip::on_mouse_move(const MouseEvent& event) {
    // Off every tab the last hovered one stays marked until the pointer leaves.
    if (int32_t i = tab_at(event.position, tab_count(), width())) {
        set_cursor_kind(host(), CursorKind::Hand);
        hovered_ = i;
        invalidate();
    }
}

void TabStrip::on_mouse_leave() {
    hovered_ = 0;
    invalidate();
}

void TabStrip::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    draw_text(&g, label_style_, WideText::from_utf16(u"类型:"), RectF{15, 5, 50, 20}, true);
    for (int32_t i = 1; i <= tab_count(); ++i) {
        const WideText caption = make_wide_text(tabs_[static_cast<size_t>(i - 1)]);
        const RectF box{tab_x(i) + 8, 5, 65, 20};
        if (i == selected_) {
            draw_line(&g, baseline_colour, 5, 28, tab_x(i) + 5, 28, 2);
            draw_line(&g, baseline_colour, tab_x(i) + 70, 28, static_cast<float>(width() - 10), 28, 2);
            draw_text_coloured(&g, tab_style_, caption, box, red_caption);
        } else if (i == hovered_) {
            draw_text_coloured(&g, tab_style_, caption, box, red_caption);
        } else {
            draw_text(&g, tab_style_, caption, box, true);
        }
    }
}

void TabStrip::on_destroy() {
    free_text_style(label_style_);
    free_text_style(tab_style_);
    tabs_.clear();
    hovered_ = 0;
}
