#include "widgets/two_state_picture.h"

#include "framework/skin_resources.h"

bool TwoStatePicture::create(Handle parent, const Rect& rect, bool visible) {
    if (!attach(parent, rect, {}, false, visible, false)) return false;
    images_[0] = decode_image(fetch_skin_resource("\\a\\1.png"));
    images_[1] = decode_image(fetch_skin_resource("\\a\\0.png"));
    current_image_ = images_[0].get();
    repaint();
    return true;
}

void TwoStatePicture::set_state(int32_t state) {
    current_image_ = images_[state == 1 ? 1 : 0].get();
    invalidate();
}

int32_t TwoStatePicture::picture_x(int32_t width) { return (width - 247) / 2 + 180; }

void TwoStatePicture::paint(platform::Graphics& graphics) {
    if (!current_image_ || current_image_->empty()) return;
    graphics.draw_image(*current_image_, platform::RectF{static_cast<float>(picture_x(width())), 0, 98, 250});
}

void TwoStatePicture::on_destroy() {
    current_image_ = nullptr;
    images_[0].reset();
    images_[1].reset();
}
