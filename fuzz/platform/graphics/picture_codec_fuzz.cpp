// Picture decoding of untrusted bytes (album pictures, skin entries).
#include <cstddef>
#include <cstdint>

#include "platform/graphics/picture_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto picture = platform::decode_picture({data, size});
    if (picture && picture->width() * picture->height() <= 4096) {
        auto png = platform::encode_png(*picture);
        auto back = platform::decode_picture(png);
        if (!back || back->width() != picture->width()) __builtin_trap();
    }
    return 0;
}
