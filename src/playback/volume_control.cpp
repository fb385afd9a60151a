#include "playback/volume_control.h"

#include "framework/setting_defaults.h"
#include "framework/skin_resources.h"
#include "framework/skin_window.h"
#include "library/app_info.h"
#include "widgets/widget_drawing.h"

#include <string>

namespace {
constexpr RectF icon_rect{5, 130, 29, 26};
constexpr const char* icon_entries[3] = {"\\win\\Voice0.png", "\\win\\Voice1.png", "\\win\\Voice2.png"};
}  // namespace

VolumeControl::~VolumeControl() { release(); }

bool VolumeControl::create(Handle parent, const Rect& rect, int32_t initial_position, bool visible) {
    if (!attach(parent, rect, WideText{}, false, visible)) return false;
    for (size_t i = 0; i < images_.size(); ++i) images_[i] = decode_image(fetch_skin_resource(icon_entries[i]));
    FontSpec font_spec =
        make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignCenter, std::nullopt, std::nullopt, 0xC8FFFFFF);
    text_style_ = make_text_style(font_spec);
    maximum_ = volume_position_max;
    minimum_ = 0;
    position_ = volume_position_clamped(initial_position);
    released_ = true;
    place_knob();
    repaint();
    return true;
}

void VolumeControl::set_position(int32_t position) {
    position_ = volume_position_clamped(position);
    place_knob();
}

float VolumeControl::knob_fraction() {
    knob_.y = volume_knob_fraction(travel(), position_);
    return knob_.y;
}

void VolumeControl::place_knob() {
    init_geometry();
    knob_.y = volume_knob_y(travel(), position_);
}

void VolumeControl::init_geometry() {
    const VolumeTravel standard;
    knob_.w = knob_.h = 20;
    knob_.y = static_cast<float>(standard.knob_top);
    span_ = standard.span;
    knob_bottom_ = standard.knob_bottom;
    knob_top_ = trunc_int(knob_.y);
}

bool VolumeControl::on_icon(Point point) const { return point_in_rect_f(icon_rect, point); }

bool VolumeControl::on_knob(Point point) const { return point_in_rect_f(knob_, point); }

void VolumeControl::on_mouse_move(const MouseEvent& event) {
    const Point p = event.position;
    if (on_icon(p)) {
        set_cursor_kind(host(), CursorKind::Hand);
        panel_open_ = true;
    }
    if (panel_open_ && on_knob(p)) {
        knob_hover_ = true;
        set_cursor_kind(host(), CursorKind::Hand);
        released_ = !pressed_;
        if (pressed_) {
            const VolumeDragPlan plan = plan_volume_drag(travel(), p.y - drag_offset_, position_);
            if (plan.changed) {
                position_ = plan.position;
                fire(NotifyCode::VolumeDragged);
                knob_.y = plan.knob_y;
            }
        }
    } else {
        knob_hover_ = false;
    }
    invalidate();
}

void VolumeControl::on_left_down(const MouseEvent& event) {
    if (!panel_open_) return;
    const Point p = event.position;
    drag_offset_ = trunc_int(static_cast<float>(p.y) - knob_.y);
    if (on_icon(p)) {
        position_ = volume_after_icon_click(position_, remembered_volume());
        fire(NotifyCode::VolumeSet);
        place_knob();
    } else if (on_knob(p)) {
        pressed_ = true;
    }
    on_mouse_move(event);
}

void VolumeControl::on_left_up(const MouseEvent&) {
    released_ = true;
    pressed_ = false;
}

// Leaving ends a drag too: the button may come up outside, where this
// widget never hears of it.
void VolumeControl::on_mouse_leave() {
    panel_open_ = false;
    knob_hover_ = false;
    pressed_ = false;
    released_ = true;
    invalidate();
}

void VolumeControl::on_moved() {
    init_geometry();
    knob_fraction();
}

void VolumeControl::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const int32_t w = width(), h = height();
    if (panel_open_) {
        const ARGB background = make_argb(app_info.background_colour);
        fill_round_rect(&g, 0x1EFFFFFF, 0, 0, w, h, w / 2);
        draw_round_rect_outline(&g, 0xC8FFFFFF, 1, 1, 38, h - 2, 19, 1);
        draw_text(&g, text_style_, make_wide_text(std::to_string(level())), RectF{0, 10, 40, 15}, true);
        fill_round_rect(&g, 0x50FFFFFF, 14, 27, 10, 100, 5);
        const int32_t y = trunc_int(knob_.y);
        const int32_t below = h - 32 - y;
        fill_gradient_round_rect(&g, Rect{14, y, 10, below}, background, 0x28FF0000,
                                 platform::LinearGradientMode::Vertical, 14, y, 10, below, 5);
        if (released_) {
            fill_round_rect(&g, knob_hover_ ? background : 0xFFFFFFFF, 9, y, 20, 20, 10);
            fill_round_rect(&g, make_argb(app_info.background_colour, 180), 14, y + 5, 10, 10, 5);
        } else {
            fill_round_rect(&g, 0xFF80A080, 9, y, 20, 20, 10);
        }
        draw_round_rect_outline(&g, 0xC8FFFFFF, 9, y, 20, 20, 10, 2);
    }
    const Image* icon = images_[static_cast<size_t>(volume_icon_index(level()))].get();
    if (icon) g.draw_image(*icon, 5, 130);
}

void VolumeControl::on_destroy() {
    for (ImagePtr& image : images_) image.reset();
    free_text_style(text_style_);
    panel_open_ = knob_hover_ = pressed_ = false;
}
