// PictureButton: a button drawn from skin pictures, one each for the normal,
// hover and pressed state, stretched over the widget. It takes no capture:
// leaving while held shows the normal picture at once. It fires nothing of
// its own; the application hears the clicks every widget reports. UI thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/image.h"
#include "widgets/widget.h"

enum class PictureButtonState : int32_t { None = 0, Normal = 1, Hover = 2, Pressed = 3 };

class PictureButton : public Widget {
public:
    // Pictures are picture-file bytes (as fetch_skin_resource gives them);
    // bytes that do not decode leave that state without a picture. False
    // when attached already.
    bool create(Handle parent, const Rect& rect, std::string_view normal_picture,
                std::string_view hover_picture = {}, bool visible = true, bool disabled = false);
    // Replaces each picture whose bytes are not empty (the pressed one
    // follows the normal one), then invalidates.
    void set_images(std::string_view normal_picture, std::string_view hover_picture);

    PictureButtonState picture_state() const { return picture_state_; }

protected:
    void on_mouse_enter() override;
    void on_left_down(const MouseEvent&) override;
    void on_left_up(const MouseEvent&) override;
    void on_mouse_leave() override;
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;

private:
    void show_state(PictureButtonState state);

    ImagePtr normal_image_;
    ImagePtr hover_image_;
    ImagePtr pressed_image_;
    PictureButtonState picture_state_ = PictureButtonState::None;
};
