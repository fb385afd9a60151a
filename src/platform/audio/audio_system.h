// The audio layer: decodes files, memory and network streams (FFmpeg, plus
// decoder plug-ins), applies each stream's effects, and mixes the playing
// streams into a sound device (SDL2) or a null output. Thread-safe: every
// member may be called from any thread; sync procedures run on the output
// thread, outside the layer's lock. Decoding runs outside that lock too, so a
// slow read delays no query; a seek or restart waits for a read in progress
// on its own stream only.
//
// Units as the program relies on them:
// - handles are never reused in a process run; every call on a freed or
//   unknown handle fails without side effects;
// - positions and lengths are bytes of 16-bit PCM at the stream's own rate
//   and channel count, counting what has been heard, whatever the speed;
// - activity: 0 stopped, ended or invalid; 1 playing; 2 stalled (a download
//   that cannot keep up: it resumes by itself); 3 paused.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/effects/effect_params.h"

namespace platform {

class Decoder;

using ChannelHandle = uint32_t;  // 0 = none
using EffectHandle = uint32_t;   // 0 = none
using SyncHandle = uint32_t;     // 0 = none

enum class Activity : int32_t { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };
enum class ClockMode { RealTime, Manual };
enum class SyncKind { End, Position };

struct UrlOptions {
    std::chrono::milliseconds connect_timeout{10000};
    std::chrono::milliseconds read_timeout{15000};
    // How much of the download stays for seeking back (on disk, not in memory).
    int64_t kept_bytes = int64_t{256} << 20;
};

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Output. device -1 the default device, 0 no sound (the null output),
    // n >= 1 the n-th entry of output_devices(). With the real-time clock the
    // device opens when a stream first plays (so a program at rest holds no
    // sound server connection); until then the output rate is the one asked.
    // When the device cannot be opened the null output plays instead. False
    // when already initialised.
    static std::vector<std::string> output_devices();
    bool init(int device = -1, int rate = 44100, ClockMode clock = ClockMode::RealTime);
    // Frees every stream and closes the output.
    bool shutdown();
    bool is_initialised() const;
    // The null output plays: no device was asked for, or it failed to open
    // (false while the device waits for the first stream to play).
    bool has_null_output() const;
    int output_rate() const;
    // Manual clock of the null output: plays `ms` milliseconds now.
    void advance_ms(uint32_t ms);
    // A real-time output stops (thread and device) once nothing has played for
    // `idle` (2 s unless set), and starts again when a stream plays.
    void park_output_after(std::chrono::milliseconds idle);
    bool output_running() const;

    // Decoder plug-ins (shared libraries exporting player_decoder_plugin).
    uint32_t load_plugin(const std::filesystem::path& library);

    // Streams; 0 when nothing decodable opens. Decoding needs no output.
    ChannelHandle open_file(const std::filesystem::path& path, int64_t offset = 0);
    ChannelHandle open_memory(std::string bytes, int64_t offset = 0);
    // http and https only; returns once the format is known, and fails once
    // connect_timeout + read_timeout have passed in all.
    ChannelHandle open_url(const std::string& url, int64_t offset = 0, UrlOptions options = {});
    // A stream from a decoder the caller made (generated sound).
    ChannelHandle open_decoder(std::unique_ptr<Decoder> decoder);
    bool free(ChannelHandle channel);
    // Length of a file in seconds without creating a channel.
    std::optional<double> probe_duration(const std::filesystem::path& path) const;

    bool play(ChannelHandle channel, bool restart);
    bool pause(ChannelHandle channel);
    bool stop(ChannelHandle channel);
    Activity activity(ChannelHandle channel) const;

    int64_t length_bytes(ChannelHandle channel) const;    // -1 unknown or invalid
    int64_t position_bytes(ChannelHandle channel) const;  // -1 invalid
    bool set_position_bytes(ChannelHandle channel, int64_t bytes);
    double bytes_to_seconds(ChannelHandle channel, int64_t bytes) const;    // -1 invalid
    int64_t seconds_to_bytes(ChannelHandle channel, double seconds) const;  // -1 invalid
    int64_t file_size(ChannelHandle channel) const;                         // total encoded bytes; -1 unknown
    int64_t downloaded_bytes(ChannelHandle channel) const;                  // received so far; -1 invalid

    // Attributes. Volume 0..1; pan -1 (left) .. 1 (right); playback rate in Hz,
    // 0 = the stream's own rate (speed and pitch change together).
    bool set_volume(ChannelHandle channel, float volume);
    std::optional<float> volume(ChannelHandle channel) const;
    bool set_pan(ChannelHandle channel, float pan);
    std::optional<float> pan(ChannelHandle channel) const;
    bool set_playback_rate(ChannelHandle channel, float hz);
    std::optional<float> playback_rate(ChannelHandle channel) const;

    // Effects, run in attachment order, a higher priority first.
    EffectHandle add_effect(ChannelHandle channel, EffectKind kind, int priority);
    bool remove_effect(ChannelHandle channel, EffectHandle effect);
    // Removes every effect of that kind from the channel; how many went.
    int remove_effects_of_kind(ChannelHandle channel, EffectKind kind);
    bool set_effect_params(EffectHandle effect, const EffectParams& params);
    std::optional<EffectParams> effect_params(EffectHandle effect) const;

    // Analysis of the signal after the effects, before pan and volume.
    // spectrum: size 256 or 1024 -> size / 2 magnitudes; bytes written or -1.
    int spectrum(ChannelHandle channel, float* out, int size) const;
    // The latest `count` samples, interleaved by channel; bytes written or -1.
    int sample_data(ChannelHandle channel, float* out, int count) const;
    // Peak of the last 20 ms per side, 0 .. 32768; false for an invalid handle.
    bool levels(ChannelHandle channel, int& left, int& right) const;

    // The file's 128-byte ID3v1 block ("TAG" ...), if it has one.
    std::optional<std::array<uint8_t, 128>> id3v1(ChannelHandle channel) const;
    // Container tags, keys in lower case, values in UTF-8.
    std::map<std::string, std::string> tags(ChannelHandle channel) const;

    // Calls `procedure` once the stream ends, or once its position passes `bytes`.
    SyncHandle set_sync(ChannelHandle channel, SyncKind kind, int64_t bytes,
                        std::function<void(SyncHandle, ChannelHandle)> procedure);
    // Once remove_sync (or free of the channel) returns, the procedure never
    // runs again and no call of it is in progress, so its context may go.
    // Both wait for a call in progress: a procedure must not wait for a thread
    // that may be removing it (it may remove syncs itself).
    bool remove_sync(ChannelHandle channel, SyncHandle sync);

    // Share of one core the mixing took over the last second, in percent.
    float cpu_usage() const;
    // The output's own level, 0..1 (the layer never changes the system mixer).
    float master_volume() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
