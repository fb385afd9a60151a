// Audio the service synthesises itself: a steady two-note tone, faded in and
// out, as a WAV file or as MP3 frames. Pure; any thread.
#pragma once

#include <optional>
#include <string>

namespace catalogue {

struct ToneSpec {
    double frequency_hz = 440;  // left channel; the right plays a fifth above
    double seconds = 20;
    int sample_rate = 44100;
};

// 16-bit stereo PCM in a RIFF/WAVE file.
std::string make_wav_tone(const ToneSpec& tone);

// MPEG audio layer III frames at 128 kbit/s; nothing when this FFmpeg has no
// MP3 encoder.
std::optional<std::string> make_mp3_tone(const ToneSpec& tone);

}  // namespace catalogue
