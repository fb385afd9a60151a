#include "framework/image.h"

#include "framework/image_handle.h"
#include "framework/system_path.h"
#include "platform/file_io.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture_codec.h"

ImagePtr bitmap_from_bytes(std::string_view bytes) {
    auto picture = platform::decode_picture(platform::byte_span(bytes));
    if (!picture) return nullptr;
    return std::make_unique<Image>(std::move(*picture));
}

ImagePtr scaled_image(const Image* source, int32_t width, int32_t height, platform::InterpolationMode mode) {
    if (!platform::picture_size_allowed(width, height)) return nullptr;
    auto result = std::make_unique<Image>(width, height);
    if (source) {
        platform::Graphics g(*result);
        g.set_interpolation_mode(mode);
        g.draw_image(*source, platform::RectF{0, 0, static_cast<float>(width), static_cast<float>(height)});
    }
    return result;
}

ImagePtr decode_image(std::string_view bytes, std::optional<int32_t> width, std::optional<int32_t> height) {
    ImagePtr source = bitmap_from_bytes(bytes);
    const int32_t w = width ? *width : (source ? source->width() : 0);
    const int32_t h = height ? *height : (source ? source->height() : 0);
    if (!platform::picture_size_allowed(w, h)) return nullptr;
    if (source && source->width() == w && source->height() == h) return source;
    return scaled_image(source.get(), w, h);
}

std::string image_to_bytes(const Image* image) {
    if (!image) return {};
    const std::vector<uint8_t> png = platform::encode_png(*image);
    return {png.begin(), png.end()};
}

std::string rescale_image(std::string_view bytes, int32_t n) {
    ImagePtr source = bitmap_from_bytes(bytes);
    if (!source) return {};
    const int32_t s = n >= 1 ? 2 * n : 0;
    const int32_t w = source->width(), h = source->height();
    if (s == 0 || w / s <= 0 || h / s <= 0) return image_to_bytes(source.get());
    Image small(w / s, h / s);
    {
        platform::Graphics g(small);
        g.draw_image(*source, platform::RectF{0, 0, static_cast<float>(small.width()), static_cast<float>(small.height())});
    }
    platform::Graphics back(*source);
    back.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    back.set_compositing_quality(platform::CompositingQuality::GammaCorrected);
    back.set_interpolation_mode(platform::InterpolationMode::HighQualityBilinear);
    back.set_pixel_offset_mode(platform::PixelOffsetMode::None);
    back.draw_image(small, platform::RectF{0, 0, static_cast<float>(w + s), static_cast<float>(h + s)});
    back.flush();
    return image_to_bytes(source.get());
}

ARGB centre_colour(const Image& picture) { return picture.straight_pixel(picture.width() / 2, picture.height() / 2); }

ARGB average_colour(std::string& bytes, const std::optional<std::string>& path) {
    if (path && !path->empty()) bytes = platform::read_file(system_path_to_native(*path)).value_or(std::string());
    ImageHandle image;
    if (!image.load_from_stream(bytes)) return 0;
    // The whole picture reduced to one pixel by nearest-neighbour sampling:
    // the pixel at its centre (W/2, H/2).
    BitmapHandle pixel;
    pixel.create(1, 1);
    GraphicsHandle graphics;
    graphics.from_image(pixel);
    graphics.set_interpolation_mode(static_cast<int32_t>(platform::InterpolationMode::NearestNeighbor));
    graphics.set_pixel_offset_mode(static_cast<int32_t>(platform::PixelOffsetMode::Half));
    graphics.draw_image_rect_rect(image, 0, 0, 1, 1);
    graphics.delete_native();
    return pixel.get_pixel(0, 0);
}
