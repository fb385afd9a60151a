// Owners of one picture or one drawing object each, with the operations the
// picture utilities are built from. Each holds at most one object at a time;
// dispose and delete_native free what they hold and say whether there was
// anything, so a second call frees nothing. A clone owns a copy, never the
// same object. One thread at a time.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "framework/image.h"
#include "framework/value_records.h"
#include "platform/graphics/graphics.h"

class ImageHandle {
public:
    ImageHandle() = default;
    virtual ~ImageHandle() = default;
    ImageHandle(const ImageHandle&) = delete;
    ImageHandle& operator=(const ImageHandle&) = delete;

    virtual void release() { dispose(); }
    virtual std::unique_ptr<ImageHandle> clone() const;
    Image* native() const { return image_.get(); }
    // Takes the picture over (null to drop the one held).
    void attach_native(ImagePtr image) { set_native(std::move(image)); }
    virtual void set_native(ImagePtr image) { image_ = std::move(image); }
    static void* gdip_alloc(size_t size) { return std::malloc(size); }
    static void gdip_free(void* memory) { std::free(memory); }
    virtual bool delete_native() { return false; }
    virtual bool dispose();
    int32_t width() const { return image_ ? image_->width() : 0; }
    int32_t height() const { return image_ ? image_->height() : 0; }
    // Colour management is not applied; icm is accepted for the callers.
    virtual bool load_from_stream(std::string_view bytes, bool icm = false);

protected:
    ImagePtr image_;
};

class BitmapHandle : public ImageHandle {
public:
    std::unique_ptr<ImageHandle> clone() const override;
    bool dispose() override;
    bool load_from_stream(std::string_view bytes, bool icm = false) override;
    ARGB get_pixel(int32_t x, int32_t y) const;  // straight ARGB, 0 outside
    // A transparent width x height picture (32-bit ARGB is the only format).
    bool create(int32_t width, int32_t height);
    bool from_hbitmap(const Image* bitmap);
    bool from_hicon(const Image* icon);
};

class GraphicsHandle {
public:
    GraphicsHandle() = default;
    GraphicsHandle(const GraphicsHandle&) = delete;
    GraphicsHandle& operator=(const GraphicsHandle&) = delete;

    void release() { delete_native(); }
    // A graphics of its own can only be made from a picture: clones hold none.
    std::unique_ptr<GraphicsHandle> clone() const { return std::make_unique<GraphicsHandle>(); }
    platform::Graphics* native() const { return graphics_.get(); }
    bool delete_native();
    bool clear(ARGB colour);
    bool from_image(const ImageHandle& image);
    bool from_hdc(Image* device);  // a graphics on a canvas's surface
    // Modes take the GDI+ numbers.
    bool set_smoothing_mode(int32_t mode);
    bool set_interpolation_mode(int32_t mode);
    bool set_compositing_quality(int32_t quality);
    bool set_pixel_offset_mode(int32_t mode);
    // The whole picture scaled into (x, y, w, h).
    bool draw_image_rect_rect(const ImageHandle& image, float x, float y, float w, float h);

private:
    std::unique_ptr<platform::Graphics> graphics_;
};
