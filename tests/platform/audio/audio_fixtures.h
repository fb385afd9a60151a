// Test media made on the spot: tones written as WAV by our own code and
// converted by the ffmpeg tool into other formats.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace audio_test {

struct Tone {
    int rate = 44100;
    int channels = 2;
    double seconds = 1.0;
    double frequency_hz = 1000;
    double amplitude = 0.5;
};

enum class WavSamples { Pcm16, Float32 };
// The 44 bytes before the samples of a WAV file.
std::string wav_header(int rate, int channels, uint32_t data_bytes, WavSamples samples = WavSamples::Pcm16);
// A 16-bit PCM WAV file's bytes.
std::string wav_bytes(const Tone& tone);
// A 32-bit float stereo WAV file holding these interleaved samples as they are.
std::string float_wav_bytes(int rate, const std::vector<float>& stereo);
// A WAV whose every sample holds its own frame number (mod 32768), for exact seeks.
std::string ramp_wav_bytes(int rate, int frames);
void write_bytes(const std::filesystem::path& file, const std::string& bytes);
// Converts with the ffmpeg tool; false when it fails.
bool convert(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& options = "");

// A fresh folder removed again at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Waits for the state; the deadline ends a hang only.
inline bool eventually(const std::function<bool()>& state) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!state() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return state();
}

}  // namespace audio_test
