// JPEG through the stb writer the graphics layer compiles; palette PNGs
// through the skin's own quantizer.
#include "canvas.h"
#include "indexed_png.h"
#include "palette_quantizer.h"
#include "skin_pictures.h"

#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace skin {

std::string encode_jpeg(const Canvas& canvas, int quality) {
    const std::vector<uint32_t> pixels = canvas.straight_pixels();
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (uint32_t p : pixels) {
        rgb.push_back(static_cast<uint8_t>(p >> 16));
        rgb.push_back(static_cast<uint8_t>(p >> 8));
        rgb.push_back(static_cast<uint8_t>(p));
    }
    std::string out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &out, canvas.width(), canvas.height(), 3, rgb.data(), quality);
    return out;
}

std::string encode_palette_png(const Canvas& canvas) {
    const std::vector<uint32_t> pixels = canvas.straight_pixels();
    PaletteMapper mapper(median_cut_palette(pixels, 256));
    return encode_indexed_png(canvas.width(), canvas.height(), mapper.palette(), mapper.map(pixels));
}

}  // namespace skin
