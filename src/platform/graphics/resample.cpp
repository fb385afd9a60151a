#include "platform/graphics/resample.h"

#include "platform/graphics/picture_codec.h"

namespace platform {

Surface resample(const Surface& source, int w, int h, InterpolationMode mode) {
    if (w <= 0 || h <= 0 || !picture_size_allowed(w, h)) return Surface();
    Surface result(w, h);
    if (source.empty()) return result;
    Graphics g(result);
    g.set_interpolation_mode(mode);
    g.draw_image(source, RectF{0, 0, static_cast<float>(w), static_cast<float>(h)});
    return result;
}

}  // namespace platform
