#include "widgets/slide_switch.h"

#include "framework/skin_window.h"
#include "widgets/slide_switch_motion.h"
#include "widgets/widget_drawing.h"

namespace {
constexpr ARGB teal = 0xFF11DFA1;
constexpr ARGB ring_colour = 0xC8FFFFFF;
}  // namespace

SlideSwitch::~SlideSwitch() { release(); }

int32_t SlideSwitch::switch_end() const { return switch_on_end(width()); }

bool SlideSwitch::create(Handle parent, const Rect& rect, int32_t state, bool animate, ARGB on_colour,
                         ARGB on_hover_colour, bool visible, bool disabled) {
    knob_x_ = state == 1 ? switch_on_end(rect.w) : 0;
    if (!attach(parent, rect, WideText{}, false, visible, disabled)) return false;
    FontSpec font_spec = make_font_spec(FontStyleBit::AlignCenter, std::nullopt, 12, 0xFE606060, 0xFEFFFFFF);
    text_style_ = make_text_style(font_spec);
    state_ = state;
    animate_ = animate;
    on_colour_ = on_colour;
    on_hover_colour_ = on_hover_colour;
    repaint();
    return true;
}

int32_t SlideSwitch::state(std::optional<int32_t> set) {
    if (set) slide_to(*set != 0);
    return state_;
}

int32_t SlideSwitch::option(std::optional<int32_t> set) {
    if (set) option_ = *set;
    return option_;
}

// Accepted only while the knob rests at the end of the current state.
void SlideSwitch::slide_to(bool on) {
    pointer_state_ = 0;
    if (!on && state_ == 1 && knob_x_ == switch_end()) {
        stop_timer(toward_off);
        stop_timer(toward_on);
        start_timer(toward_off, 10, 1);
        state_ = 0;
    } else if (on && state_ == 0 && knob_x_ == 0) {
        stop_timer(toward_off);
        stop_timer(toward_on);
        start_timer(toward_on, 10, 1);
        state_ = 1;
    }
}

void SlideSwitch::on_left_down(const MouseEvent&) {
    pointer_state_ = 2;
    if (at_an_end()) invalidate();
}

void SlideSwitch::on_left_up(const MouseEvent&) { slide_to(state_ == 0); }

void SlideSwitch::on_mouse_move(const MouseEvent& event) {
    const RectF knob_area = make_rect_f(static_cast<float>(knob_x_), 1, static_cast<float>(switch_end()), 30);
    if (point_in_rect_f(knob_area, event.position)) set_cursor_kind(host(), CursorKind::Hand);
}

void SlideSwitch::on_mouse_enter() {
    if (!at_an_end()) return;
    pointer_state_ = 1;
    invalidate();
}

void SlideSwitch::on_mouse_leave() {
    if (!at_an_end()) return;
    pointer_state_ = 0;
    invalidate();
}

void SlideSwitch::on_timer(const TimerEvent& event) {
    if (event.key != toward_off && event.key != toward_on) return;
    const SlideTick tick = slide_tick(knob_x_, event.key == toward_on ? switch_end() : 0, animate_);
    knob_x_ = tick.knob_x;
    if (tick.arrived) stop_timer(event.key);
    // Each step reaches the screen at once.
    invalidate();
}

void SlideSwitch::paint_knob(platform::Graphics& g, int32_t x, ARGB colour) {
    fill_round_rect(&g, colour, x, 1, 30, 30, 15);
}

void SlideSwitch::paint_knob_text(platform::Graphics& g, const char16_t* text, const RectF& box) {
    draw_text(&g, text_style_, WideText::from_utf16(text), box, true);
}

void SlideSwitch::paint_ring(platform::Graphics& g) {
    draw_round_rect_outline(&g, ring_colour, knob_x_ + 1, 1, 30, 30, 15, 3);
}

void SlideSwitch::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const int32_t w = width();
    const auto x = static_cast<float>(knob_x_);
    if (state_ == 1) {
        fill_gradient_round_rect(&g, Rect{1, 10, w, 30}, 0x50FF0000, 0x64FFFFFF,
                                 platform::LinearGradientMode::Horizontal, 1, 7, w - 8, 19, 8);
        draw_round_rect_outline(&g, 0x1EFF0000, 1, 8, w - 8, 18, 7, 2);
        draw_line(&g, 0x64000000, 10, 17, static_cast<float>(w - 20), 17, 2);
        if (pointer_state_ == 0 && knob_x_ < 23) {
            paint_knob(g, knob_x_, on_colour_);
            paint_knob_text(g, u"→", RectF{x, 3, 30, 30});
        } else if (pointer_state_ == 0) {
            paint_knob(g, knob_x_, on_colour_);
            fill_round_rect(&g, 0xDCFFFFFF, knob_x_ + 9, 9, 14, 14, 7);
            draw_round_rect_outline(&g, 0xFFFFFFFF, knob_x_ + 9, 9, 14, 14, 7, 1);
        } else {
            const auto end = static_cast<float>(w - 34);
            paint_knob(g, w - 34, pointer_state_ == 1 ? on_hover_colour_ : teal);
            paint_knob_text(g, u"ON", RectF{end, 3, 30, 30});
        }
        paint_ring(g);
        return;
    }
    fill_round_rect(&g, 0xFF333333, 1, 7, w - 8, 19, 8);
    draw_round_rect_outline(&g, 0x1EFFFFFF, 1, 8, w - 8, 18, 7, 2);
    draw_line(&g, 0xFF000000, 10, 17, static_cast<float>(w - 20), 17, 2);
    if (pointer_state_ == 0 && knob_x_ > 1) {
        paint_knob(g, knob_x_, teal);
        paint_knob_text(g, u"←", RectF{x, 3, 30, 27});
    } else if (pointer_state_ == 0) {
        paint_knob(g, knob_x_, 0xFF808080);
        fill_round_rect(&g, 0x32FFFFFF, knob_x_ + 8, 9, 14, 14, 7);
        draw_round_rect_outline(&g, 0x46FFFFFF, knob_x_ + 8, 9, 14, 14, 7, 1);
    } else {
        paint_knob(g, knob_x_, teal);
        paint_knob_text(g, u"OFF", RectF{0, 3, 30, 27});
        if (pointer_state_ == 1) paint_ring(g);
    }
}

void SlideSwitch::on_destroy() {
    stop_timer(toward_off);
    stop_timer(toward_on);
    free_text_style(text_style_);
}
