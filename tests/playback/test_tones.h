// WAV files made in memory for the playback tests: 16-bit stereo at 44.1 kHz,
// the same signal on both sides.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

inline std::string stereo_wav(int frames, const std::function<double(int frame)>& signal) {
    auto put = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string out = "RIFF";
    put(out, 36 + frames * 4, 4);
    out += "WAVEfmt ";
    put(out, 16, 4), put(out, 1, 2), put(out, 2, 2), put(out, 44100, 4), put(out, 176400, 4), put(out, 4, 2);
    put(out, 16, 2);
    out += "data";
    put(out, frames * 4, 4);
    for (int i = 0; i < frames; ++i) {
        auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(signal(i) * 32767)));
        put(out, v, 2), put(out, v, 2);
    }
    return out;
}

inline std::string tone_wav(int frames, double amplitude = 0.5, double frequency_hz = 1000) {
    return stereo_wav(frames, [=](int i) { return amplitude * std::sin(2 * M_PI * frequency_hz * i / 44100); });
}

// One sample at `amplitude`, then silence.
inline std::string click_wav(int frames, double amplitude = 0.9) {
    return stereo_wav(frames, [=](int i) { return i == 0 ? amplitude : 0.0; });
}
