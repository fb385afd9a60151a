// AudioEngine: the program's one way to the audio layer (global
// `audio_engine`). It keeps the handles of the effects it attached and the
// rate the speed effect is based on. Safe to call from any thread: the folder
// scan opens, measures and frees streams while the UI thread plays.
//
// Each effect kind is one slot per channel: "add" replaces the channel's
// effect of that kind, "remove" removes it, so effects never stack. Freeing
// one stream never touches another channel's effects or the speed base.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/audio/audio_system.h"

// Seven texts of a 128-byte ID3v1 block, each up to its first zero byte, in
// the system code page (GB18030 bytes); trailing spaces are kept.
struct TrackTags {
    std::string tag;      // 0, 3 bytes ("TAG")
    std::string title;    // 3, 30
    std::string artist;   // 33, 30
    std::string album;    // 63, 30
    std::string year;     // 93, 4
    std::string comment;  // 97, 30
    std::string genre;    // 127, the raw byte as a one-character text
};

// The fields of a 128-byte block (pure).
TrackTags track_tags_from_block(const std::array<uint8_t, 128>& block);

class AudioEngine {
public:
    using Channel = platform::ChannelHandle;  // 0 = none
    using FxHandle = platform::EffectHandle;  // 0 = none
    using ReverbRecord = platform::ReverbParams;
    using EqBandRecord = platform::ParamEqParams;
    static constexpr int eq_slots = 36;
    // Sync types as the program passes them.
    static constexpr int sync_position = 0, sync_end = 2;

    AudioEngine();  // over the process-wide audio layer
    explicit AudioEngine(platform::AudioSystem& system);
    AudioEngine(const AudioEngine& other);  // clone: copies every field
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The layer itself, for the direct reads (1024-point FFT, download progress).
    platform::AudioSystem& system() const { return *system_; }
    // Tests: a null output then plays only when the test advances its clock.
    void use_manual_clock(bool manual);

    bool init(int device = -1, int frequency = 44100, int flags = 0, int window = 0);
    bool shutdown();
    uint32_t load_plugin(const std::string& path);
    // Peak levels 0..32768 after the effects; 1, or 0 with -1 levels on failure.
    int channel_levels(Channel channel, int& left, int& right);
    // Texts are GB18030; an existing file wins over bytes, bytes over the URL.
    Channel open_stream(const std::string& path = {}, const std::string& bytes = {}, const std::string& url = {},
                        int64_t offset = 0);
    platform::SyncHandle set_sync(Channel channel, int type, int32_t position,
                                  std::function<void(platform::SyncHandle, Channel, int64_t user)> procedure,
                                  int64_t user);
    bool remove_sync(Channel channel, platform::SyncHandle sync);

    bool play(Channel channel, int restart = 1);
    bool remove_effects(Channel channel);
    bool remove_echo(Channel channel);
    bool pause(Channel channel);
    bool stop_and_free(Channel channel);

    int64_t position_bytes(Channel channel);
    float bitrate_kbps(Channel channel);
    bool set_position(Channel channel, int64_t position);
    bool slide_speed(Channel channel, float factor);
    double length_seconds(Channel channel);
    int64_t length_bytes(Channel channel);
    float volume_attribute(Channel channel);

    bool read_id3v1(Channel channel, TrackTags& tags);
    TrackTags read_tags(Channel channel);
    int32_t activity(Channel channel);
    float frequency_attribute(Channel channel);
    ReverbRecord reverb_parameters(Channel channel);

    void apply_effect_chain(Channel channel);
    FxHandle add_reverb(Channel channel);
    int remember_frequency(Channel channel);
    void add_eq_bands(Channel channel);
    FxHandle add_i3dl2_reverb(Channel channel);
    FxHandle add_distortion(Channel channel);
    FxHandle add_flanger(Channel channel);
    FxHandle add_chorus(Channel channel);
    FxHandle add_echo(Channel channel);
    FxHandle add_biquad_filter(Channel channel);

    bool set_eq_band(Channel channel, int band, const EqBandRecord& record);  // band 1..36
    void remove_eq_bands(Channel channel, Channel other = 0);
    bool set_reverb_params(Channel channel, const platform::ReverbParams& record);
    bool set_biquad_params(Channel channel, const platform::BiquadParams& record);
    bool set_i3dl2_params(Channel channel, const platform::I3dl2ReverbParams& record);
    bool set_distortion_params(Channel channel, const platform::DistortionParams& record);
    bool set_echo_params(Channel channel, const platform::EchoParams& record);
    bool set_chorus_params(Channel channel, const platform::ChorusParams& record);
    bool set_flanger_params(Channel channel, const platform::FlangerParams& record);

    bool free_stream(Channel channel);
    int sample_data(Channel channel, float* samples, int count);
    int fft256(Channel channel, float* out);  // 128 magnitudes
    float cpu_usage();
    bool set_volume(Channel channel, int level);  // 0..100
    // value -15 (left) .. 15 (right), the balance slider's steps.
    bool set_pan(Channel channel, int value);
    float master_volume();
    double bytes_to_seconds(Channel channel, int64_t bytes);
    int64_t seconds_to_bytes(Channel channel, double seconds);
    void reserved_operation(int32_t value);

    // The fields, read under the engine's lock.
    FxHandle eq_fx(int index) const;  // 1..36
    FxHandle reverb_fx() const;
    int32_t base_freq() const;
    FxHandle echo_fx() const;
    FxHandle chorus_fx() const;
    FxHandle flanger_fx() const;
    FxHandle distortion_fx() const;
    FxHandle i3dl2_fx() const;
    FxHandle biquad_fx() const;

private:
    platform::AudioSystem* system_;
    mutable std::recursive_mutex mutex_;
    // Everything a clone copies, guarded by mutex_.
    struct State {
        platform::ClockMode clock = platform::ClockMode::RealTime;
        std::array<FxHandle, eq_slots + 1> eq_fx{};  // entry 0 unused
        FxHandle reverb_fx = 0;
        int32_t base_freq = 0;
        FxHandle echo_fx = 0;
        FxHandle chorus_fx = 0;
        FxHandle flanger_fx = 0;
        FxHandle distortion_fx = 0;
        FxHandle i3dl2_fx = 0;
        FxHandle biquad_fx = 0;
        // The channel the bands and the speed base belong to.
        Channel effects_channel = 0;
    } state_;

    FxHandle add_slot(Channel channel, platform::EffectKind kind, int priority, FxHandle& field);
    bool set_slot(Channel channel, FxHandle State::*field, const platform::EffectParams& record);
};

extern AudioEngine audio_engine;

// The channel player_state names: the song the program plays now (0 before the first song).
AudioEngine::Channel playing_channel();
// Whether that channel is in the given state now.
bool playing_channel_is(platform::Activity activity);
