// Cache files come from disk: reading any bytes must stay in bounds and give
// empty or the bytes less the one separator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "playback/album_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string picture = unscramble_halves(input);
    if (!picture.empty() && picture.size() + album_cache_separator.size() != size) std::abort();
    if (scramble_halves(input).size() != size + album_cache_separator.size()) std::abort();
    return 0;
}
