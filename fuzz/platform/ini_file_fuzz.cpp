// Feeds arbitrary bytes to the INI reader and writer: both must stay in
// bounds, and a value written must read back.
#include "platform/ini_file.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view contents(reinterpret_cast<const char*>(data), size);
    (void)platform::ini_lookup(contents, "Player", "PlayMode");
    (void)platform::ini_lookup(contents, "Setting", "FontName");
    std::string updated = platform::ini_updated(contents, "Player", "PlayMode", "3");
    std::optional<std::string> read = platform::ini_lookup(updated, "Player", "PlayMode");
    if (!read || *read != "3") __builtin_trap();
    return 0;
}
