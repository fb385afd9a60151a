// Icon-file bytes from a skin or a caller: every entry index must be read
// within bounds or refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/desktop/icon_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int index = -1; index < 4; ++index) {
        platform::IconEntry entry;
        if (!platform::read_icon_entry(bytes, index, entry)) continue;
        platform::IconPixmap icon = platform::decode_icon_image(bytes, entry);
        if (!icon.empty() && icon.argb.size() != static_cast<size_t>(icon.width) * icon.height) __builtin_trap();
    }
    return 0;
}
