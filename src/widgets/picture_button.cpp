#include "widgets/picture_button.h"

bool PictureButton::create(Handle parent, const Rect& rect, std::string_view normal_picture,
                           std::string_view hover_picture, bool visible, bool disabled) {
    if (!attach(parent, rect, {}, true, visible, disabled)) return false;
    normal_image_ = decode_image(normal_picture);
    hover_image_ = decode_image(hover_picture);
    pressed_image_ = decode_image(normal_picture);
    picture_state_ = PictureButtonState::Normal;
    repaint();
    return true;
}

void PictureButton::set_images(std::string_view normal_picture, std::string_view hover_picture) {
    if (!normal_picture.empty()) {
        normal_image_ = decode_image(normal_picture);
        // A pressed picture left from the old normal one would show, say, the
        // play picture while a pause button is held.
        pressed_image_ = decode_image(normal_picture);
    }
    if (!hover_picture.empty()) hover_image_ = decode_image(hover_picture);
    invalidate();
}

void PictureButton::show_state(PictureButtonState state) {
    picture_state_ = state;
    invalidate();
}

void PictureButton::on_mouse_enter() { show_state(PictureButtonState::Hover); }
void PictureButton::on_left_down(const MouseEvent&) { show_state(PictureButtonState::Pressed); }
void PictureButton::on_left_up(const MouseEvent&) { show_state(PictureButtonState::Hover); }
void PictureButton::on_mouse_leave() { show_state(PictureButtonState::Normal); }

void PictureButton::paint(platform::Graphics& graphics) {
    graphics.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const Image* image = nullptr;
    switch (picture_state_) {
    case PictureButtonState::Normal: image = normal_image_.get(); break;
    case PictureButtonState::Hover: image = hover_image_.get(); break;
    case PictureButtonState::Pressed: image = pressed_image_.get(); break;
    case PictureButtonState::None: break;
    }
    if (image && !image->empty())
        graphics.draw_image(*image, platform::RectF{0, 0, static_cast<float>(width()), static_cast<float>(height())});
}

void PictureButton::on_destroy() {
    normal_image_.reset();
    hover_image_.reset();
    pressed_image_.reset();
    picture_state_ = PictureButtonState::None;
}
