// One open stream: its decode feed, effects, rate change, volume and pan,
// and the recent post-effect signal for analysis. Every member runs under the
// audio system's lock (the output thread mixes, other threads query and
// control); the feed's decoding and seeking run outside it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <map>
#include <string>

#include "platform/audio/byte_source.h"
#include "platform/audio/decode_feed.h"
#include "platform/audio/decoder.h"
#include "platform/audio/effects/effect.h"

namespace platform {

class PlaybackChannel {
public:
    enum class State { Stopped, Playing, Paused, Ended };
    static constexpr int block_frames = 1024;

    PlaybackChannel(std::unique_ptr<Decoder> decoder, std::shared_ptr<ByteSource> source);
    // The block being mixed may lie in the channel's own history.
    PlaybackChannel(const PlaybackChannel&) = delete;
    PlaybackChannel& operator=(const PlaybackChannel&) = delete;

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    int64_t length_frames() const { return length_frames_; }
    int64_t bytes_per_frame() const { return int64_t{2} * channels_; }
    const std::map<std::string, std::string>& tags() const { return tags_; }
    const ByteSource& source() const { return *source_; }
    const std::shared_ptr<DecodeFeed>& feed() const { return feed_; }
    // Frames the feed should hold before mixing `frames` output frames.
    int64_t frames_wanted(int frames, int output_rate) const;

    State state() const { return state_; }
    bool stalled() const { return stalled_; }
    // Playing starts from the beginning when asked or after the end.
    bool needs_rewind(bool restart) const { return restart || state_ == State::Ended; }
    void start() { state_ = State::Playing; }
    bool pause();
    void stop() { state_ = state_ == State::Ended ? State::Ended : State::Stopped; }

    // Frames mixed so far, in the stream's own rate.
    int64_t position_frames() const { return position_; }
    // Frames heard so far, when the device still holds `latency_frames` output frames.
    int64_t heard_frames(int latency_frames, int output_rate) const;
    bool can_seek_to(int64_t frame) const { return frame >= 0 && (length_frames_ < 0 || frame <= length_frames_); }
    // After the feed was sought to `frame`.
    void moved_to(int64_t frame);
    // The feed's seek and moved_to together, for a caller that holds no lock others wait on.
    bool seek(int64_t frame);

    void set_volume(float volume) { volume_ = volume; }
    float volume() const { return volume_; }
    void set_pan(float pan) { pan_ = pan; }
    float pan() const { return pan_; }
    // 0 plays at the stream's own rate.
    void set_playback_rate(float hz) { playback_rate_ = hz; }
    float playback_rate() const { return playback_rate_ > 0 ? playback_rate_ : static_cast<float>(rate_); }

    // Attached in order; a higher priority runs earlier in the chain.
    void add_effect(uint32_t handle, int priority, std::unique_ptr<Effect> effect);
    bool remove_effect(uint32_t handle);
    Effect* effect(uint32_t handle);
    std::vector<uint32_t> effect_handles() const;

    enum class Mixing { Add, Replace };
    // Adds `frames` output frames at `output_rate` into `out` (interleaved
    // stereo), or with Replace writes them over what it holds, as if it held
    // zeros. The frames written from the start of `out`: fewer when the stream
    // is not playing, stalls or ends; the rest is left as it was.
    int mix(float* out, int frames, int output_rate, Mixing mixing = Mixing::Add);

    // Analysis of the post-effect signal at the current position; see AudioSystem.
    bool spectrum(float* out, int size) const;
    void recent_samples(float* out, int count) const;
    void peak_levels(int& left, int& right) const;

private:
    enum class Pull { Frame, Stall, End };
    Pull next_frame(float& left, float& right);
    // At the stream's own rate every frame is heard as decoded: whole runs of
    // the block are added at once. The frames it mixed; fewer when the stream
    // stalled or ended.
    int mix_at_own_rate(float* out, int frames, float gain_left, float gain_right, Mixing mixing);
    bool refill();
    // The decoded block through the effects in order, skipping those that
    // pass it through unchanged; decoded samples are held within +-16 (+24
    // dBFS) first. A sample that is not a
    // finite number, from the decoder or any effect, silences the whole block,
    // and the effect that gave it starts afresh.
    void run_stages(int frames);
    void reset_reader();
    void remember(const float* stereo, int frames);
    // The newest frames of the ring (at most what it holds) lie in at most
    // two runs, oldest first: [from, to), then [0, wrapped). Read straight
    // through, no frame's index needs wrapping.
    struct Runs {
        int64_t from, to, wrapped;
    };
    Runs newest_runs(int64_t frames) const;
    // Peaks of the newest 20 ms, left and right, 0 .. 32768.
    std::array<int, 2> newest_peaks() const;

    struct Slot {
        uint32_t handle;
        int priority;
        std::unique_ptr<Effect> effect;
        bool idle = false;  // skipped while it passes the sound through
    };
    static constexpr int history_frames = 8192;

    std::shared_ptr<ByteSource> source_;
    std::map<std::string, std::string> tags_;
    std::shared_ptr<DecodeFeed> feed_;
    int rate_;
    int channels_;
    int64_t length_frames_;
    State state_ = State::Stopped;
    bool stalled_ = false;
    float volume_ = 1;
    float pan_ = 0;
    float playback_rate_ = 0;
    std::vector<Slot> effects_;
    bool silenced_ = false;  // the last block was silenced: its trace line is written

    // The decoded block being mixed: in history_, or in spare_block_ when
    // it would cross the ring's end.
    float* block_ = nullptr;
    std::vector<float> spare_block_;
    int block_at_ = 0;
    int block_size_ = 0;
    bool source_done_ = false;
    // The resampler sits between frame a (heard now) and frame b.
    std::array<float, 2> a_{}, b_{};
    bool have_a_ = false, have_b_ = false;
    double phase_ = 0;
    int64_t position_ = 0;
    int64_t position_floor_ = 0;  // where the last seek or restart put it

    std::vector<float> history_;  // ring of post-effect stereo frames
    int64_t history_written_ = 0;
    // The last analyses, with the history_written_ they were made at (the
    // system's lock guards them as it guards the rest), and the mono mix-down
    // the spectrum reuses, so asking allocates nothing.
    mutable std::vector<float> mono_;
    mutable std::vector<float> spectrum_;
    mutable int64_t spectrum_of_ = -1;
    mutable std::array<int, 2> peaks_{};
    mutable int64_t peaks_of_ = -1;
};

}  // namespace platform
