#include "platform/audio/playback_channel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "platform/audio/magnitude_spectrum.h"
#include "platform/audio/sample_clamp.h"

namespace platform {
namespace {

// +24 dBFS: no real stream comes near it, so a decoded sample beyond it is
// garbage, held here before it can drive an effect to full scale.
constexpr float decoded_limit = 16;

// Blocks of this many samples are checked as independent lanes, which the
// compiler turns into vector instructions.
constexpr int lanes = 8;

// A float is not finite when its exponent bits are all set: adding one to
// that field then carries into the sign bit.
uint32_t non_finite_bit(float sample) {
    return ((std::bit_cast<uint32_t>(sample) & 0x7f800000u) + 0x00800000u) & 0x80000000u;
}

bool all_finite(const float* samples, int count) {
    uint32_t lane_bits[lanes] = {};
    int i = 0;
    for (; i + lanes <= count; i += lanes)
        for (int k = 0; k < lanes; ++k) lane_bits[k] |= non_finite_bit(samples[i + k]);
    uint32_t bits = 0;
    for (; i < count; ++i) bits |= non_finite_bit(samples[i]);
    for (uint32_t lane : lane_bits) bits |= lane;
    return bits == 0;
}

// out = base + stereo * gains, frame by frame, where the base is what `out`
// holds when adding and zero when replacing (0 + x, so a -0 comes out as
// +0 either way); the two never overlap.
template <PlaybackChannel::Mixing mixing>
void add_scaled(float* __restrict out, const float* __restrict stereo, int frames, float gain_left, float gain_right) {
    const auto base = [&](int i) { return mixing == PlaybackChannel::Mixing::Add ? out[i] : 0.f; };
    const float gains[lanes] = {gain_left, gain_right, gain_left, gain_right,
                                gain_left, gain_right, gain_left, gain_right};
    const int count = 2 * frames;
    int i = 0;
    for (; i + lanes <= count; i += lanes)
        for (int k = 0; k < lanes; ++k) out[i + k] = base(i + k) + stereo[i + k] * gains[k];
    for (; i < count; ++i) out[i] = base(i) + stereo[i] * gains[i % 2];
}

}  // namespace

PlaybackChannel::PlaybackChannel(std::unique_ptr<Decoder> decoder, std::shared_ptr<ByteSource> source)
    : source_(std::move(source)),
      tags_(decoder->tags()),
      rate_(decoder->rate()),
      channels_(decoder->channels()),
      length_frames_(decoder->length_frames()),
      spare_block_(2 * block_frames),
      history_(2 * history_frames) {
    feed_ = std::make_shared<DecodeFeed>(std::move(decoder), source_);
}

int64_t PlaybackChannel::frames_wanted(int frames, int output_rate) const {
    // Two more for the resampler's look-ahead.
    return static_cast<int64_t>(std::ceil(frames * static_cast<double>(playback_rate()) / output_rate)) + 2;
}

bool PlaybackChannel::pause() {
    if (state_ != State::Playing) return false;
    state_ = State::Paused;
    return true;
}

void PlaybackChannel::moved_to(int64_t frame) {
    reset_reader();
    position_ = position_floor_ = frame;
    if (state_ == State::Ended) state_ = State::Stopped;
}

bool PlaybackChannel::seek(int64_t frame) {
    if (!can_seek_to(frame) || !feed_->seek(frame)) return false;
    moved_to(frame);
    return true;
}

int64_t PlaybackChannel::heard_frames(int latency_frames, int output_rate) const {
    if (state_ == State::Ended || latency_frames <= 0 || output_rate <= 0) return position_;
    auto queued = static_cast<int64_t>(latency_frames * static_cast<double>(playback_rate()) / output_rate);
    return std::max(position_floor_, position_ - queued);
}

void PlaybackChannel::reset_reader() {
    block_at_ = block_size_ = 0;
    have_a_ = have_b_ = false;
    phase_ = 0;
    source_done_ = false;
    stalled_ = false;
}

void PlaybackChannel::add_effect(uint32_t handle, int priority, std::unique_ptr<Effect> effect) {
    effect->prepare(rate_, block_frames);
    auto at = std::find_if(effects_.begin(), effects_.end(), [&](const Slot& s) { return s.priority < priority; });
    effects_.insert(at, Slot{handle, priority, std::move(effect)});
}

bool PlaybackChannel::remove_effect(uint32_t handle) {
    auto at = std::find_if(effects_.begin(), effects_.end(), [&](const Slot& s) { return s.handle == handle; });
    if (at == effects_.end()) return false;
    effects_.erase(at);
    return true;
}

Effect* PlaybackChannel::effect(uint32_t handle) {
    for (auto& slot : effects_)
        if (slot.handle == handle) return slot.effect.get();
    return nullptr;
}

std::vector<uint32_t> PlaybackChannel::effect_handles() const {
    std::vector<uint32_t> handles;
    for (const auto& slot : effects_) handles.push_back(slot.handle);
    return handles;
}

bool PlaybackChannel::refill() {
    if (source_done_) return false;
    // A block that fits before the ring's end is taken straight into it,
    // where the effects leave it as the analyses read it; else it is copied
    // there in two runs.
    const auto at = static_cast<int>(history_written_ % history_frames);
    float* block = at + block_frames <= history_frames ? history_.data() + 2 * at : spare_block_.data();
    int n = feed_->take(block, block_frames);
    if (n <= 0) {
        source_done_ = n < 0;
        return false;
    }
    block_ = block;
    run_stages(n);
    if (block == spare_block_.data())
        remember(block, n);
    else
        history_written_ += n;
    block_at_ = 0;
    block_size_ = n;
    return true;
}

void PlaybackChannel::run_stages(int frames) {
    float* samples = block_;
    const int count = 2 * frames;
    const Slot* failed = nullptr;
    bool finite = all_finite(samples, count);
    if (finite) clamp_samples(samples, count, decoded_limit);
    for (auto& slot : effects_) {
        if (!finite) break;
        if (slot.effect->passes_through()) {
            slot.idle = true;
            continue;
        }
        if (slot.idle) {
            // Its memory stopped when it went idle: it starts afresh rather than replay that.
            slot.effect->prepare(rate_, block_frames);
            slot.idle = false;
        }
        slot.effect->process(samples, frames);
        finite = all_finite(samples, count);
        if (!finite) {
            failed = &slot;
            // Its memory may hold the bad value for good: it starts afresh.
            slot.effect->prepare(rate_, block_frames);
        }
    }
    if (finite) {
        silenced_ = false;
        return;
    }
    std::fill(samples, samples + count, 0.f);
    // One line per run of bad blocks; a rare fault, so the write under the lock is acceptable.
    if (!silenced_) {
        if (failed)
            std::fprintf(stderr, "audio: effect %u (kind %d) gave a sample that is not a finite number; silenced\n",
                         static_cast<unsigned>(failed->handle), static_cast<int>(failed->effect->kind()));
        else
            std::fprintf(stderr, "audio: the decoder gave a sample that is not a finite number; silenced\n");
    }
    silenced_ = true;
}

PlaybackChannel::Pull PlaybackChannel::next_frame(float& left, float& right) {
    if (block_at_ == block_size_ && !refill()) return source_done_ ? Pull::End : Pull::Stall;
    left = block_[2 * block_at_];
    right = block_[2 * block_at_ + 1];
    ++block_at_;
    return Pull::Frame;
}

int PlaybackChannel::mix(float* out, int frames, int output_rate, Mixing mixing) {
    if (state_ != State::Playing) return 0;
    stalled_ = false;
    const double step = playback_rate() / output_rate;
    const float gain_left = volume_ * std::min(1.f, 1 - pan_);
    const float gain_right = volume_ * std::min(1.f, 1 + pan_);
    int i = step == 1 ? mix_at_own_rate(out, frames, gain_left, gain_right, mixing) : 0;
    if (stalled_ || state_ != State::Playing) return i;
    const bool add = mixing == Mixing::Add;
    for (; i < frames; ++i) {
        if (!have_a_) {
            Pull pulled = next_frame(a_[0], a_[1]);
            if (pulled == Pull::Stall) {
                stalled_ = true;
                return i;
            }
            if (pulled == Pull::End) {
                state_ = State::Ended;
                return i;
            }
            have_a_ = true;
        }
        float left = a_[0], right = a_[1];
        if (phase_ > 0) {
            if (!have_b_) {
                Pull pulled = next_frame(b_[0], b_[1]);
                if (pulled == Pull::Stall) {
                    stalled_ = true;
                    return i;
                }
                have_b_ = pulled == Pull::Frame;
            }
            if (have_b_) {
                float t = static_cast<float>(phase_);
                left += (b_[0] - left) * t;
                right += (b_[1] - right) * t;
            }
        }
        out[2 * i] = (add ? out[2 * i] : 0.f) + left * gain_left;
        out[2 * i + 1] = (add ? out[2 * i + 1] : 0.f) + right * gain_right;
        phase_ += step;
        while (phase_ >= 1) {
            phase_ -= 1;
            ++position_;
            if (have_b_) {
                a_ = b_;
                have_b_ = false;
            } else if (have_a_) {
                have_a_ = false;
            } else {
                Pull pulled = next_frame(a_[0], a_[1]);  // a rate above the output's skips frames
                if (pulled != Pull::Frame) {
                    --position_;
                    phase_ = 0;
                    break;
                }
            }
        }
    }
    return frames;
}

int PlaybackChannel::mix_at_own_rate(float* out, int frames, float gain_left, float gain_right, Mixing mixing) {
    if (phase_ != 0 || have_a_ || have_b_) return 0;  // the resampler is between two frames: it finishes that
    int done = 0;
    while (done < frames) {
        if (block_at_ == block_size_ && !refill()) {
            if (source_done_)
                state_ = State::Ended;
            else
                stalled_ = true;
            return done;
        }
        const int n = std::min(frames - done, block_size_ - block_at_);
        const float* block = block_ + 2 * block_at_;
        if (mixing == Mixing::Add)
            add_scaled<Mixing::Add>(out + 2 * done, block, n, gain_left, gain_right);
        else
            add_scaled<Mixing::Replace>(out + 2 * done, block, n, gain_left, gain_right);
        block_at_ += n;
        position_ += n;
        done += n;
    }
    return done;
}

void PlaybackChannel::remember(const float* stereo, int frames) {
    // A block is shorter than the ring: it lands in at most two runs.
    const int at = static_cast<int>(history_written_ % history_frames);
    const int first = std::min(frames, history_frames - at);
    std::copy_n(stereo, 2 * first, history_.begin() + 2 * at);
    std::copy_n(stereo + 2 * first, 2 * (frames - first), history_.begin());
    history_written_ += frames;
}

PlaybackChannel::Runs PlaybackChannel::newest_runs(int64_t frames) const {
    frames = std::min<int64_t>({frames, history_frames, history_written_});
    const int64_t from = (history_written_ - frames) % history_frames;
    if (from + frames <= history_frames) return {from, from + frames, 0};
    return {from, history_frames, from + frames - history_frames};
}

bool PlaybackChannel::spectrum(float* out, int size) const {
    if (state_ != State::Playing && state_ != State::Paused) return false;
    if (size > history_frames) return false;
    // The screen may ask again before the device takes its next block (for
    // a download it asks every 30 ms): until the ring moves on, the answer is
    // the last one.
    if (spectrum_of_ != history_written_ || static_cast<int>(spectrum_.size()) != size / 2) {
        const Runs runs = newest_runs(size);
        const int64_t frames = (runs.to - runs.from) + runs.wrapped;
        mono_.resize(static_cast<size_t>(size));
        std::fill(mono_.begin(), mono_.end() - frames, 0.f);  // before the first frame
        float* to = mono_.data() + (size - frames);
        const auto mix_down = [&](int64_t from, int64_t end) {
            for (int64_t i = from; i < end; ++i) *to++ = 0.5f * (history_[2 * i] + history_[2 * i + 1]);
        };
        mix_down(runs.from, runs.to);
        mix_down(0, runs.wrapped);
        spectrum_.resize(static_cast<size_t>(size / 2));
        if (!magnitude_spectrum(mono_.data(), size, spectrum_.data())) {
            spectrum_.clear();
            return false;
        }
        spectrum_of_ = history_written_;
    }
    std::copy(spectrum_.begin(), spectrum_.end(), out);
    return true;
}

void PlaybackChannel::recent_samples(float* out, int count) const {
    const int per_frame = channels_ == 1 ? 1 : 2;
    const int frames = std::min(count / per_frame, history_frames);
    std::fill(out, out + count, 0.f);
    for (int i = 0; i < frames; ++i) {
        int64_t frame = history_written_ - frames + i;
        if (frame < 0) continue;
        size_t at = static_cast<size_t>(frame % history_frames) * 2;
        for (int c = 0; c < per_frame; ++c) out[i * per_frame + c] = history_[at + c];
    }
}

void PlaybackChannel::peak_levels(int& left, int& right) const {
    left = right = 0;
    if (state_ != State::Playing) return;
    // The meter asks about three times for each block the device takes.
    if (peaks_of_ != history_written_) {
        peaks_ = newest_peaks();
        peaks_of_ = history_written_;
    }
    left = peaks_[0];
    right = peaks_[1];
}

std::array<int, 2> PlaybackChannel::newest_peaks() const {
    // Even lanes hold the left side's peak, odd ones the right's.
    float peak[lanes] = {};
    const auto scan = [&](int64_t from, int64_t to) {
        const float* samples = history_.data() + 2 * from;
        const int64_t count = 2 * (to - from);
        int64_t i = 0;
        for (; i + lanes <= count; i += lanes)
            for (int k = 0; k < lanes; ++k) peak[k] = std::max(peak[k], std::fabs(samples[i + k]));
        for (; i < count; ++i) peak[i % 2] = std::max(peak[i % 2], std::fabs(samples[i]));
    };
    const Runs runs = newest_runs(rate_ / 50);
    scan(runs.from, runs.to);
    scan(0, runs.wrapped);
    for (int k = 2; k < lanes; ++k) peak[k % 2] = std::max(peak[k % 2], peak[k]);
    return {static_cast<int>(std::min(peak[0], 1.f) * 32768), static_cast<int>(std::min(peak[1], 1.f) * 32768)};
}

}  // namespace platform
