#include "widgets/back_link_button.h"

#include "framework/skin_window.h"
#include "widgets/widget_drawing.h"

BackLinkButton::~BackLinkButton() { release(); }

bool BackLinkButton::create(Handle parent, const Rect& rect, std::string_view caption, bool visible, bool disabled) {
    if (!attach(parent, rect, make_wide_text(caption), true, visible, disabled)) return false;
    FontSpec font_spec = make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignCenter | FontStyleBit::LineCenter,
                                   std::nullopt, std::nullopt, 0xB4FFFFFF);
    text_style_ = make_text_style(font_spec);
    repaint();
    return true;
}

int32_t BackLinkButton::mode(std::optional<int32_t> set) {
    if (set) {
        mode_ = *set;
        invalidate();
    }
    return mode_;
}

void BackLinkButton::set_mode2(int32_t value) { mode2_ = value; }

WideText BackLinkButton::caption(bool hovered) const {
    if (mode_ != 0) return WideText::from_utf16(u"返回首页");
    if (hovered && mode2_ != 0) return WideText::from_utf16(u"返回搜索页");
    return text();
}

void BackLinkButton::on_mouse_enter() {
    hovered_ = true;
    invalidate();
}

void BackLinkButton::on_mouse_move(const MouseEvent&) { set_cursor_kind(host(), CursorKind::Hand); }

void BackLinkButton::on_mouse_leave() {
    hovered_ = false;
    invalidate();
}

void BackLinkButton::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const int32_t w = width();
    fill_round_rect(&g, hovered_ ? 0xFF606060 : 0x32FFFFFF, 0, 2, w - 1, 20, 10);
    draw_round_rect_outline(&g, hovered_ ? 0xFFFFFFFF : 0xFFC0C0C0, 0, 2, w - 1, 20, 10, 1);
    draw_text(&g, text_style_, caption(hovered_), RectF{3, 3, static_cast<float>(w - 6), 20}, true);
}

void BackLinkButton::on_destroy() {
    free_text_style(text_style_);
    hovered_ = false;
}
