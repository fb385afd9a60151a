// Feeds arbitrary bytes to the INI reader and writer: both must stay in
// bounds, a value written must read back, and a written value never adds
// lines of its own, whatever line breaks it holds.
#include "platform/ini_file.h"

#include <algorithm>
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
    // At most a line break, a section line and the entry's line are added.
    std::string injected = platform::ini_updated(contents, "Player", "PlayMode", contents);
    auto lines = [](std::string_view text) { return std::count(text.begin(), text.end(), '\n'); };
    if (lines(injected) > lines(contents) + 3) __builtin_trap();
    return 0;
}
