#include "widgets/skin_button.h"

#include <cmath>

#include "framework/draw.h"
#include "framework/skin_window.h"
#include "widgets/widget_drawing.h"

namespace {

constexpr ARGB disabled_grey = 0x96808080;
constexpr ARGB black = 0xFF000000;
constexpr ARGB highlight_blue = 0xFF19B5F0;
constexpr ARGB accent_red = 0xC8FF0000;
constexpr ARGB separator_grey = 0xFF808080;

ImagePtr decode_if_given(std::string_view bytes) { return bytes.empty() ? nullptr : decode_image(bytes); }

int32_t rounded(double value) { return static_cast<int32_t>(std::lround(value)); }

ARGB with_alpha(ARGB colour, double alpha) { return (colour & 0x00FFFFFF) | static_cast<ARGB>(rounded(alpha)) << 24; }

// What one draw_button call paints with.
struct ButtonCanvas {
    platform::Graphics& graphics;
    const TextStyle& style;
    const WideText& caption;

    void text(float x, float y, float w, float h) const {
        draw_text(&graphics, style, caption, make_rect_f(x, y, w, h), true);
    }
    void text(float x, float y, float w, float h, ARGB colour) const {
        draw_text_coloured(&graphics, style, caption, make_rect_f(x, y, w, h), colour);
    }
    void picture_at(const Image* image, float x, float y) const {
        if (image && !image->empty()) graphics.draw_image(*image, x, y);
    }
    void picture_into(const Image* image, float x, float y, float w, float h) const {
        if (image && !image->empty()) graphics.draw_image(*image, platform::RectF{x, y, w, h});
    }
};

}  // namespace

bool SkinButton::create(Handle parent, const Rect& rect, const WideText& caption, const SkinButtonLook& look,
                        bool visible, bool disabled) {
    if (!attach(parent, rect, caption, true, visible, disabled)) return false;
    base_colour_ = look.base_colour.value_or(default_base_colour);
    selected_colour_ = look.selected_colour.value_or(default_selected_colour);
    hover_colour_ = look.hover_colour.value_or(default_hover_colour);
    wipe_direction_ = look.wipe_direction;
    corner_radius_ = look.corner_radius;
    state_images_[0] = decode_if_given(look.first_picture);
    state_images_[1] = decode_if_given(look.second_picture);
    state_images_[2] = decode_if_given(look.third_picture);
    FontSpec font = look.font ? *look.font
                              : make_font_spec(FontStyleBit::AlignCenter | FontStyleBit::LineCenter, std::nullopt, 14,
                                               opaque_white);
    text_styles_[0] = make_text_style(font);
    style_ = look.style;
    repaint();
    return true;
}

void SkinButton::draw_button(platform::Graphics& graphics, ButtonDrawState state, const TextStyle& caption_style,
                             const WideText& caption) {
    const ButtonCanvas canvas{graphics, caption_style, caption};
    const int32_t w = width(), h = height();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float w1 = static_cast<float>(image_width(picture(0))), h1 = static_cast<float>(image_height(picture(0)));
    switch (style_) {
    case SkinButtonStyle::Rounded: {
        graphics.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        const ARGB fills[] = {disabled_grey, base_colour_, hover_colour_, base_colour_};
        fill_round_rect(&graphics, fills[static_cast<int>(state)], 0, 0, w, h, corner_radius_);
        canvas.text(0, 0, fw, fh);
        break;
    }
    case SkinButtonStyle::Boxed: {
        const bool pressed = state == ButtonDrawState::Pressed;
        fill_rect(&graphics,
                  state == ButtonDrawState::Disabled ? disabled_grey
                  : pressed                          ? opaque_white
                                                     : base_colour_,
                  0, 0, w, h);
        if (state == ButtonDrawState::Hover) draw_rect_outline(&graphics, opaque_white, 0, 0, w - 1, h - 1, 1);
        canvas.text(0, 0, fw, fh, pressed ? black : opaque_white);
        break;
    }
    case SkinButtonStyle::Tile: {
        const int32_t tw = w - 1, th = h - 1;
        const int32_t caption_h = measure_text(caption, caption_style, &graphics).h;
        if (selected_ == 1) {
            draw_outline(graphics, 1.0f, tw, th);
        } else if (mouse_state_ == 1) {
            draw_outline(graphics, 0.5f, tw, th);
        } else if (mouse_state_ == 2) {
            draw_outline(graphics, 0.75f, tw, th);
        } else if (picture(0)) {
            canvas.picture_into(picture(0), 0, -10, static_cast<float>(tw), static_cast<float>(th));
        } else if (state == ButtonDrawState::Disabled) {
            fill_rect(&graphics, disabled_grey, 0, 0, tw, th);
        }
        canvas.text(0, static_cast<float>(th - caption_h), static_cast<float>(tw), static_cast<float>(caption_h));
        break;
    }
    case SkinButtonStyle::AccentRow:
        if (selected_ == 1) {
            fill_rect(&graphics, selected_colour_, 0, 0, w, h);
            fill_rect(&graphics, accent_red, 2, 0, 5, h);
            canvas.text(30, 0, fw - 30, fh, opaque_white);
        } else {
            if (mouse_state_ == 1) {
                canvas.text(30, 0, fw - 30, fh, highlight_blue);
            } else {
                canvas.text(30, 0, fw - 30, fh);
            }
            canvas.picture_at(picture(0), fw - 12, 5);
        }
        break;
    case SkinButtonStyle::Picture: {
        const float y = static_cast<float>(rounded((h - h1) / 2.0));
        const Image* shown = picture(0);
        if (selected_ == 1) {
            shown = picture(2) ? picture(2) : picture(1);
        } else if (mouse_state_ == 1) {
            shown = picture(1);
        }
        canvas.picture_at(shown, 0, y);
        break;
    }
    case SkinButtonStyle::BarRow:
        fill_rect(&graphics, mouse_state_ == 1 ? hover_colour_ : base_colour_, 0, 0, w, h);
        if (selected_ == 1) {
            fill_rect(&graphics, selected_colour_, 0, 0, w, h);
            fill_rect(&graphics, highlight_blue, 0, 0, 5, h);
            canvas.text(w1 + 30, 0, fw - 30, fh, highlight_blue);
            canvas.picture_at(picture(1), 30, 4);
        } else {
            canvas.text(w1 + 30, 0, fw - 30, fh);
            canvas.picture_at(picture(0), 30, 4);
        }
        break;
    case SkinButtonStyle::IconText:
        if (selected_ == 1) {
            fill_rect(&graphics, selected_colour_, 0, 0, w, h);
            canvas.text(w1 + 1, 0, fw, fh, highlight_blue);
        } else if (mouse_state_ == 1) {
            canvas.text(w1 + 1, 0, fw, fh, highlight_blue);
        } else {
            canvas.text(w1 + 1, 0, fw, fh);
        }
        canvas.picture_at(picture(0), 1, (fh - h1) / 2);
        break;
    case SkinButtonStyle::IconUnderText:
        canvas.picture_at(picture(0), 1, (fh - h1) / 2);
        if (selected_ == 1 || mouse_state_ == 1) {
            canvas.text(5, 0, fw, fh, highlight_blue);
        } else {
            canvas.text(5, 0, fw, fh);
        }
        break;
    case MenuItemStyle::Normal:
        if (state == ButtonDrawState::Normal) {
            fill_rect(&graphics, base_colour_, 0, 0, w, h);
        } else if (state == ButtonDrawState::Hover) {
            fill_gradient_round_rect(&graphics, {0, 0, w, h}, base_colour_, hover_colour_,
                                     platform::LinearGradientMode::Horizontal, 0, 0, w, h);
        }
        if (picture(0))
            draw_image_alpha(picture(0), &graphics, {.dst_x = 8, .dst_y = (fh - 16) / 2, .dst_w = 16, .dst_h = 16});
        canvas.text(34, 0, fw, fh);
        break;
    case MenuItemStyle::Separator:
        draw_line(&graphics, separator_grey, 1, 1, fw - 2, 1, 1);
        break;
    case MenuItemStyle::Label:
        canvas.text(34, 0, fw, fh);
        break;
    default:
        break;
    }
}

int32_t SkinButton::selected(std::optional<int32_t> set) {
    if (set) {
        selected_ = *set;
        invalidate();
    }
    return selected_;
}

void SkinButton::draw_outline(platform::Graphics& graphics, float k, int32_t w, int32_t h) {
    fill_round_rect(&graphics, with_alpha(opaque_white, 64.0 * k), 0, 0, w, h, corner_radius_);
    draw_round_rect_outline(&graphics, with_alpha(opaque_white, 128.0 * k), 2, 2, w - 4, h - 4, corner_radius_, 1);
    draw_round_rect_outline(&graphics, with_alpha(black, 64.0 * k), 1, 1, w - 2, h - 2, corner_radius_, 1);
    draw_round_rect_outline(&graphics, with_alpha(black, 32.0 * k), 0, 0, w, h, corner_radius_, 1);
}

void SkinButton::set_images(std::string_view first_picture, std::string_view second_picture) {
    state_images_[0] = decode_if_given(first_picture);
    if (!second_picture.empty()) state_images_[1] = decode_image(second_picture);
    invalidate();
}

void SkinButton::set_colours(ARGB base_colour, ARGB hover_colour) {
    if (base_colour != 0) base_colour_ = base_colour;
    if (hover_colour != 0) hover_colour_ = hover_colour;
    invalidate();
}

int32_t SkinButton::style(int32_t set) {
    if (set != 0) {
        style_ = set;
        invalidate();
    }
    return style_;
}

FontSpec SkinButton::font(std::optional<FontSpec> set) {
    if (set) {
        free_text_style(text_styles_[0]);
        text_styles_[0] = make_text_style(*set);
    }
    return text_styles_[0].font_spec;
}

void SkinButton::paint_frame(platform::Graphics& graphics, int32_t progress, int32_t) {
    if (style_ != SkinButtonStyle::Picture) return;
    const int32_t w1 = image_width(picture(0)), h1 = image_height(picture(0));
    const int32_t h = height();
    const int32_t x = rounded((h - w1) / 2.0), y = rounded((h - h1) / 2.0);
    const platform::RectF box{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w1),
                              static_cast<float>(h1)};
    graphics.set_clip(box);
    graphics.clear(0);
    if (wipe_direction_ != 1 && wipe_direction_ != 2) return;
    const auto state_picture = [&](int32_t mouse_state) { return mouse_state >= 0 && mouse_state <= 2 ? picture(mouse_state) : nullptr; };
    const bool growing = mouse_state_ > previous_mouse_state_;
    const Image* first = state_picture(growing ? mouse_state_ : previous_mouse_state_);
    const Image* second = state_picture(growing ? previous_mouse_state_ : mouse_state_);
    const int32_t length = wipe_direction_ == 1 ? w1 : h1;
    const int32_t split = rounded(length * (growing ? progress : 255 - progress) / 255.0);
    const ButtonCanvas canvas{graphics, text_styles_[0], widget.text};
    if (wipe_direction_ == 1) {
        canvas.picture_into(first, box.x, box.y, static_cast<float>(split), box.h);
        canvas.picture_into(second, box.x + split, box.y, static_cast<float>(w1 - split), box.h);
    } else {
        canvas.picture_into(first, box.x, box.y, box.w, static_cast<float>(split));
        canvas.picture_into(second, box.x, box.y + split, box.w, static_cast<float>(h1 - split));
    }
}

void SkinButton::on_left_down(const MouseEvent&) {
    mouse_state_ = 2;
    invalidate();
}

void SkinButton::on_left_up(const MouseEvent&) {
    mouse_state_ = 1;
    invalidate();
}

void SkinButton::on_mouse_move(const MouseEvent& event) {
    if (point_in_rect_f(make_rect_f(1, 1, static_cast<float>(width()), static_cast<float>(height())), event.position))
        set_cursor_kind(host(), CursorKind::Hand);
}

void SkinButton::paint(platform::Graphics& graphics) {
    const ButtonDrawState state = button_draw_state(style_, is_disabled(), mouse_state_);
    const WideText caption = widget.text;
    draw_button(graphics, state, text_styles_[0], caption);
}

void SkinButton::on_destroy() {
    free_text_style(text_styles_[0]);
    for (ImagePtr& image : state_images_) image.reset();
    mouse_state_ = 0;
    style_ = 0;
    selected_ = 0;
    corner_radius_ = 0;
}

void SkinButton::on_focus_lost(const FocusEvent&) { invalidate(); }

void SkinButton::on_mouse_enter() {
    previous_mouse_state_ = mouse_state_;
    mouse_state_ = 1;
    invalidate();
}

void SkinButton::on_mouse_leave() {
    previous_mouse_state_ = mouse_state_;
    mouse_state_ = 0;
    invalidate();
}
