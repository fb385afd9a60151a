#include "framework/image_handle.h"

#include "platform/graphics/picture_codec.h"

std::unique_ptr<ImageHandle> ImageHandle::clone() const {
    auto copy = std::make_unique<ImageHandle>();
    if (image_) copy->image_ = std::make_unique<Image>(*image_);
    return copy;
}

bool ImageHandle::dispose() {
    if (!image_) return false;
    image_.reset();
    return true;
}

bool ImageHandle::load_from_stream(std::string_view bytes, bool) {
    set_native(bitmap_from_bytes(bytes));
    return image_ != nullptr;
}

std::unique_ptr<ImageHandle> BitmapHandle::clone() const {
    auto copy = std::make_unique<BitmapHandle>();
    if (image_) copy->image_ = std::make_unique<Image>(*image_);
    return copy;
}

bool BitmapHandle::dispose() { return ImageHandle::dispose(); }

bool BitmapHandle::load_from_stream(std::string_view bytes, bool icm) { return ImageHandle::load_from_stream(bytes, icm); }

ARGB BitmapHandle::get_pixel(int32_t x, int32_t y) const { return image_ ? image_->straight_pixel(x, y) : 0; }

bool BitmapHandle::create(int32_t width, int32_t height) {
    if (!platform::picture_size_allowed(width, height)) return false;
    set_native(std::make_unique<Image>(width, height));
    return true;
}

bool BitmapHandle::from_hbitmap(const Image* bitmap) {
    if (!bitmap) return false;
    set_native(std::make_unique<Image>(*bitmap));
    return true;
}

bool BitmapHandle::from_hicon(const Image* icon) { return from_hbitmap(icon); }

bool GraphicsHandle::delete_native() {
    if (!graphics_) return false;
    graphics_.reset();
    return true;
}

bool GraphicsHandle::clear(ARGB colour) {
    if (!graphics_) return false;
    graphics_->clear(colour);
    return true;
}

bool GraphicsHandle::from_image(const ImageHandle& image) { return from_hdc(image.native()); }

bool GraphicsHandle::from_hdc(Image* device) {
    if (!device) return false;
    graphics_ = std::make_unique<platform::Graphics>(*device);
    return true;
}

bool GraphicsHandle::set_smoothing_mode(int32_t mode) {
    if (!graphics_ || mode < 0 || mode > 5) return false;
    graphics_->set_smoothing_mode(mode == 5 ? platform::SmoothingMode::AntiAlias : static_cast<platform::SmoothingMode>(mode));
    return true;
}

bool GraphicsHandle::set_interpolation_mode(int32_t mode) {
    if (!graphics_ || mode < 0 || mode > 7) return false;
    graphics_->set_interpolation_mode(static_cast<platform::InterpolationMode>(mode));
    return true;
}

bool GraphicsHandle::set_compositing_quality(int32_t quality) {
    if (!graphics_ || quality < 0 || quality > 4) return false;
    graphics_->set_compositing_quality(static_cast<platform::CompositingQuality>(quality));
    return true;
}

bool GraphicsHandle::set_pixel_offset_mode(int32_t mode) {
    if (!graphics_ || mode < 0 || mode > 4) return false;
    graphics_->set_pixel_offset_mode(static_cast<platform::PixelOffsetMode>(mode));
    return true;
}

bool GraphicsHandle::draw_image_rect_rect(const ImageHandle& image, float x, float y, float w, float h) {
    if (!graphics_ || !image.native()) return false;
    return graphics_->draw_image(*image.native(), platform::RectF{x, y, w, h});
}
