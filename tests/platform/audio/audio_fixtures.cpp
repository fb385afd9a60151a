#include "platform/audio/audio_fixtures.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>

namespace audio_test {
namespace {

void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::string wav_header(int rate, int channels, uint32_t data_bytes, WavSamples samples) {
    const bool floats = samples == WavSamples::Float32;
    const int bytes = floats ? 4 : 2;
    std::string out = "RIFF";
    put32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, floats ? 3 : 1);
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * channels * bytes));
    put16(out, static_cast<uint16_t>(channels * bytes));
    put16(out, static_cast<uint16_t>(8 * bytes));
    out += "data";
    put32(out, data_bytes);
    return out;
}

std::string wav_bytes(const Tone& tone) {
    auto frames = static_cast<uint32_t>(std::lround(tone.seconds * tone.rate));
    std::string out = wav_header(tone.rate, tone.channels, frames * tone.channels * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        double v = tone.amplitude * std::sin(2 * std::numbers::pi * tone.frequency_hz * i / tone.rate);
        for (int c = 0; c < tone.channels; ++c)
            put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
    }
    return out;
}

std::string float_wav_bytes(int rate, const std::vector<float>& stereo) {
    std::string out = wav_header(rate, 2, static_cast<uint32_t>(stereo.size() * 4), WavSamples::Float32);
    for (float v : stereo) put32(out, std::bit_cast<uint32_t>(v));
    return out;
}

std::string ramp_wav_bytes(int rate, int frames) {
    std::string out = wav_header(rate, 2, static_cast<uint32_t>(frames) * 4);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c) put16(out, static_cast<uint16_t>(i % 32768));
    return out;
}

void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

bool convert(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& options) {
    std::string command = "ffmpeg -nostdin -loglevel error -y -i '" + from.string() + "' " + options + " '" +
                          to.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(to);
}

TempFolder::TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("audio_test_" + std::to_string(getpid()) + "_" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace audio_test
