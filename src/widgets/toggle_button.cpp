#include "widgets/toggle_button.h"

#include "widgets/widget_drawing.h"

bool ToggleButton::create(Handle parent, const Rect& rect, std::string_view caption, FontSpec font, int32_t state,
                          std::optional<ARGB> off_colour, std::optional<ARGB> on_colour, bool visible) {
    if (!attach(parent, rect, make_wide_text(caption), true, visible, false)) return false;
    state_ = state;
    off_colour_ = off_colour.value_or(default_off_colour);
    on_colour_ = on_colour.value_or(default_on_colour);
    free_text_style(text_style_);
    text_style_ = make_text_style(font, true);
    current_colour_ = colour_of(state_);
    repaint();
    return true;
}

int32_t ToggleButton::state(std::optional<int32_t> set) {
    if (set) {
        state_ = *set;
        show_colour(colour_of(state_));
    }
    return state_;
}

void ToggleButton::show_colour(ARGB colour) {
    current_colour_ = colour;
    invalidate();
}

void ToggleButton::on_mouse_enter() { show_colour(colour_of(state_ == 0 ? 1 : 0)); }

void ToggleButton::on_left_down(const MouseEvent&) {
    const int32_t before = state_;
    state_ = state_ == 0 ? 1 : 0;
    show_colour(colour_of(before));
}

void ToggleButton::on_left_up(const MouseEvent&) { show_colour(colour_of(state_)); }
void ToggleButton::on_mouse_leave() { show_colour(colour_of(state_)); }

void ToggleButton::paint(platform::Graphics& graphics) {
    const int32_t w = width(), h = height();
    const auto vertical = platform::LinearGradientMode::Vertical;
    graphics.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    fill_gradient_round_rect(&graphics, {1, 0, w, h}, current_colour_, current_colour_, vertical, 1, (h - 16) / 2, 16,
                             16, 8);
    fill_gradient_round_rect(&graphics, {0, 0, w, h}, opaque_white, opaque_white, vertical, 3, (h - 12) / 2, 12, 12, 6);
    draw_text(&graphics, text_style_, widget.text, make_rect_f(18, 2, static_cast<float>(w - 18), static_cast<float>(h)),
              true);
    if (state_ == 1)
        fill_gradient_round_rect(&graphics, {0, 0, w - 2, h - 2}, current_colour_, current_colour_, vertical, 6,
                                 (h - 6) / 2, 6, 6, 3);
}

void ToggleButton::on_destroy() {
    free_text_style(text_style_);
    state_ = 0;
}
