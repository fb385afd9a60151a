// Random bytes as an in-memory stream: opening, decoding, seeking and
// playing must never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/byte_source.h"
#include "platform/audio/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto decoder = platform::open_ffmpeg_decoder(platform::make_memory_source(bytes, 0))) {
        std::vector<float> frames(2 * 4096);
        for (int i = 0; i < 16 && decoder->read(frames.data(), 4096) > 0; ++i) {
        }
        if (decoder->length_frames() > 0) decoder->seek(decoder->length_frames() / 2);
        decoder->read(frames.data(), 4096);
    }
    static platform::AudioSystem audio;
    static bool ready = audio.init(0, 44100, platform::ClockMode::Manual);
    if (platform::ChannelHandle ch = audio.open_memory(std::move(bytes))) {
        audio.play(ch, true);
        audio.add_effect(ch, platform::EffectKind::Reverb, 1);
        if (ready) audio.advance_ms(50);
        float spectrum[512];
        audio.spectrum(ch, spectrum, 1024);
        audio.free(ch);
    }
    return 0;
}
