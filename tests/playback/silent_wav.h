// A silent 16-bit mono WAV made on the spot: a song the null output can play
// under the manual clock, for the lyric view's tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>

inline std::string silent_wav(int seconds, int rate = 8000) {
    auto put = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto data = static_cast<uint32_t>(seconds * rate * 2);
    std::string out = "RIFF";
    put(out, 36 + data, 4);
    out += "WAVEfmt ";
    put(out, 16, 4), put(out, 1, 2), put(out, 1, 2), put(out, static_cast<uint32_t>(rate), 4),
        put(out, static_cast<uint32_t>(rate * 2), 4), put(out, 2, 2), put(out, 16, 2);
    out += "data";
    put(out, data, 4);
    return out + std::string(data, '\0');
}
