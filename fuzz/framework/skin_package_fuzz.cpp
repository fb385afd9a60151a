// Feeds arbitrary bytes to every reader of the skin package: the file image,
// the stored form and the packed block. A package that loads must write an
// image that loads back to the same package.
#include "framework/skin_package.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SkinPackage package;
    if (package.load_bytes(bytes)) {
        for (int32_t i = 1; i <= package.entry_count(); ++i) (void)package.entry_data({.index = i});
        std::string image = package.save_bytes();
        SkinPackage reread;
        if (!reread.load_bytes(image) || reread.save_bytes() != image) __builtin_trap();
    }
    (void)SkinPackage::unscramble_entry_data(bytes);
    (void)SkinPackage::read_marker_trailer(bytes);
    return 0;
}
