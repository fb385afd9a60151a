// MIDI decoder plug-in over FluidSynth. The synthesiser runs on rendered
// samples (no timer thread), so decoding is exact and as fast as the CPU.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/decoder_plugin_api.h"
#include "platform/audio/midi_timeline.h"

namespace {

using platform::MidiTimeline;

constexpr int sample_rate = 44100;
// Debian's General MIDI sound fonts, the small one first.
constexpr const char* sound_fonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

struct MidiDecoder {
    std::string bytes;
    MidiTimeline timeline;
    int64_t length_frames = 0;
    int64_t position = 0;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;

    ~MidiDecoder() {
        if (player) delete_fluid_player(player);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }

    // A fresh player from `tick` on; the synthesiser falls silent first.
    bool start_player(int64_t tick) {
        if (player) delete_fluid_player(player);
        fluid_synth_all_sounds_off(synth, -1);
        player = new_fluid_player(synth);
        if (!player || fluid_player_add_mem(player, bytes.data(), bytes.size()) != FLUID_OK ||
            fluid_player_play(player) != FLUID_OK)
            return false;
        if (tick == 0) return true;
        // The player reads the file on its first block; only then can it seek.
        float scratch[2 * 64];
        fluid_synth_write_float(synth, 64, scratch, 0, 2, scratch, 1, 2);
        bool sought = fluid_player_seek(player, static_cast<int>(tick)) == FLUID_OK;
        fluid_synth_all_sounds_off(synth, -1);
        return sought;
    }
};

void quiet(int, const char*, void*) {}

int probe(const unsigned char* data, size_t size) { return size >= 14 && std::memcmp(data, "MThd", 4) == 0; }

void* open(const unsigned char* data, size_t size) {
    if (!probe(data, size)) return nullptr;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, quiet, nullptr);
    auto decoder = std::make_unique<MidiDecoder>();
    decoder->bytes.assign(reinterpret_cast<const char*>(data), size);
    auto timeline = platform::read_midi_timeline(decoder->bytes);
    if (!timeline) return nullptr;
    decoder->timeline = *timeline;
    decoder->length_frames = static_cast<int64_t>(std::llround(timeline->length_seconds() * sample_rate));
    decoder->settings = new_fluid_settings();
    if (!decoder->settings) return nullptr;
    fluid_settings_setnum(decoder->settings, "synth.sample-rate", sample_rate);
    fluid_settings_setstr(decoder->settings, "player.timing-source", "sample");
    fluid_settings_setint(decoder->settings, "synth.lock-memory", 0);
    decoder->synth = new_fluid_synth(decoder->settings);
    if (!decoder->synth) return nullptr;
    bool loaded = false;
    for (const char* font : sound_fonts) {
        std::error_code error;
        if (std::filesystem::exists(font, error) && fluid_synth_sfload(decoder->synth, font, 1) != FLUID_FAILED) {
            loaded = true;
            break;
        }
    }
    if (!loaded || !decoder->start_player(0)) return nullptr;
    return decoder.release();
}

MidiDecoder* as_decoder(void* handle) { return static_cast<MidiDecoder*>(handle); }

int rate(void*) { return sample_rate; }
int channels(void*) { return 2; }
long long length_frames(void* handle) { return as_decoder(handle)->length_frames; }

int read(void* handle, float* stereo, int frames) {
    MidiDecoder* decoder = as_decoder(handle);
    auto n = static_cast<int>(std::clamp<int64_t>(decoder->length_frames - decoder->position, 0, frames));
    if (n == 0) return 0;
    if (fluid_synth_write_float(decoder->synth, n, stereo, 0, 2, stereo, 1, 2) != FLUID_OK) return 0;
    decoder->position += n;
    return n;
}

int seek(void* handle, long long frame) {
    MidiDecoder* decoder = as_decoder(handle);
    if (frame < 0 || frame > decoder->length_frames) return 0;
    int64_t tick = decoder->timeline.tick_at(static_cast<double>(frame) / sample_rate);
    if (!decoder->start_player(std::max<int64_t>(tick, 0))) return 0;
    decoder->position = frame;
    return 1;
}

void close(void* handle) { delete as_decoder(handle); }

const PlayerDecoderPlugin plugin = {
    PLAYER_DECODER_PLUGIN_VERSION, probe, open, rate, channels, length_frames, read, seek, close,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PlayerDecoderPlugin* player_decoder_plugin(void) {
    return &plugin;
}
