// WAV files made in memory for the tests: 16-bit PCM, either a silent mono
// song of any length (for the null output's manual clock) or a stereo
// 44.1 kHz signal, the same on both sides (for what listens to the sound).
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

// The 44-byte header of `data_bytes` of 16-bit PCM.
inline std::string wav_header(int channels, int rate, uint32_t data_bytes) {
    auto put = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto frame_bytes = static_cast<uint32_t>(channels * 2);
    std::string out = "RIFF";
    put(out, 36 + data_bytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4), put(out, 1, 2), put(out, static_cast<uint32_t>(channels), 2);
    put(out, static_cast<uint32_t>(rate), 4), put(out, static_cast<uint32_t>(rate) * frame_bytes, 4);
    put(out, frame_bytes, 2), put(out, 16, 2);
    out += "data";
    put(out, data_bytes, 4);
    return out;
}

inline std::string silent_wav(int seconds, int rate = 8000) {
    const auto data = static_cast<uint32_t>(seconds * rate * 2);
    return wav_header(1, rate, data) + std::string(data, '\0');
}

inline std::string stereo_wav(int frames, const std::function<double(int frame)>& signal) {
    std::string out = wav_header(2, 44100, static_cast<uint32_t>(frames) * 4);
    out.reserve(out.size() + static_cast<size_t>(frames) * 4);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(signal(i) * 32767)));
        const char sample[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        out.append(sample, 2).append(sample, 2);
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
