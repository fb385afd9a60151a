#include "platform/audio/playback_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/audio_fixtures.h"
#include "platform/audio/magnitude_spectrum.h"

using namespace platform;

namespace {

PlaybackChannel channel_over(const std::string& wav) {
    auto source = std::shared_ptr<ByteSource>(make_memory_source(wav, 0));
    return PlaybackChannel(open_ffmpeg_decoder(source), source);
}

// As the output thread does: decode ahead, then mix.
void mix(PlaybackChannel& channel, float* out, int frames) {
    channel.feed()->top_up(channel.frames_wanted(frames, 44100));
    channel.mix(out, frames, 44100);
}

// What the device still holds is not heard yet; a seek is heard at once.
TEST(PlaybackChannel, HeardPositionLagsTheMixByTheDeviceQueue) {
    PlaybackChannel channel = channel_over(audio_test::wav_bytes({.seconds = 1.0}));
    std::vector<float> out(2 * 4096);
    channel.start();
    mix(channel, out.data(), 2048);
    EXPECT_EQ(channel.position_frames(), 2048);
    EXPECT_EQ(channel.heard_frames(1024, 44100), 1024);
    EXPECT_EQ(channel.heard_frames(0, 44100), 2048) << "the null output holds nothing";
    ASSERT_TRUE(channel.seek(10000));
    mix(channel, out.data(), 512);
    EXPECT_EQ(channel.heard_frames(1024, 44100), 10000);
    mix(channel, out.data(), 1024);
    EXPECT_EQ(channel.heard_frames(1024, 44100), 10512);
    channel.set_playback_rate(88200);
    mix(channel, out.data(), 1024);
    EXPECT_EQ(channel.position_frames(), 13584);
    EXPECT_EQ(channel.heard_frames(1024, 44100), 13584 - 2048) << "the queue holds twice the frames at double speed";
    mix(channel, out.data(), 4096);
    mix(channel, out.data(), 4096);
    mix(channel, out.data(), 4096);
    mix(channel, out.data(), 4096);
    mix(channel, out.data(), 4096);
    ASSERT_EQ(channel.state(), PlaybackChannel::State::Ended);
    EXPECT_EQ(channel.heard_frames(1024, 44100), 44100) << "once ended, all of it";
}

// A stage that spoils its block while `spoil` holds: NaN, or infinity.
class SpoilingEffect final : public Effect {
public:
    SpoilingEffect(const bool& spoil, float with) : spoil_(spoil), with_(with) {}
    EffectKind kind() const override { return EffectKind::Echo; }
    void prepare(int, int) override { ++prepared; }
    void process(float* stereo, int frames) override {
        if (spoil_) stereo[frames] = with_;
    }
    bool set_params(const EffectParams&) override { return false; }
    EffectParams params() const override { return EchoParams{}; }
    int prepared = 0;

private:
    const bool& spoil_;
    float with_;
};

bool all_finite(const std::vector<float>& samples) {
    for (float v : samples)
        if (!std::isfinite(v)) return false;
    return true;
}

float loudest(const std::vector<float>& samples) {
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

// A block a stage spoils is silent, with one trace line for a run of such
// blocks, and the stage starts afresh; the sound returns once it behaves.
TEST(PlaybackChannel, ANonFiniteSampleFromAnyStageSilencesItsBlock) {
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(bad);
        PlaybackChannel channel = channel_over(audio_test::wav_bytes({.seconds = 2.0}));
        bool spoil = true;
        auto stage = std::make_unique<SpoilingEffect>(spoil, bad);
        SpoilingEffect& spoiler = *stage;
        channel.add_effect(7, 1, std::move(stage));
        channel.start();
        std::vector<float> out(2 * 4096, 0.f);
        testing::internal::CaptureStderr();
        for (int block = 0; block < 5; ++block) {
            std::fill(out.begin(), out.end(), 0.f);
            mix(channel, out.data(), 4096);
            ASSERT_TRUE(all_finite(out));
            EXPECT_EQ(loudest(out), 0.f) << "block " << block;
        }
        const std::string trace = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1) << trace;
        EXPECT_NE(trace.find("effect 7"), std::string::npos) << trace;
        EXPECT_GT(spoiler.prepared, 1) << "the stage started afresh";
        std::vector<float> history(2 * 1024);
        channel.recent_samples(history.data(), static_cast<int>(history.size()));
        EXPECT_TRUE(all_finite(history)) << "the analysis sees the silence too";

        spoil = false;
        std::fill(out.begin(), out.end(), 0.f);
        mix(channel, out.data(), 4096);
        EXPECT_GT(loudest(out), 0.1f) << "the sound returns";
    }
}

// An effect that halves the sound unless `neutral` holds; counts its calls.
class SwitchableEffect final : public Effect {
public:
    explicit SwitchableEffect(const bool& neutral) : neutral_(neutral) {}
    EffectKind kind() const override { return EffectKind::Echo; }
    void prepare(int, int) override { ++prepared; }
    void process(float* stereo, int frames) override {
        ++processed;
        for (int i = 0; i < 2 * frames; ++i) stereo[i] *= 0.5f;
    }
    bool passes_through() const override { return neutral_; }
    bool set_params(const EffectParams&) override { return false; }
    EffectParams params() const override { return EchoParams{}; }
    int prepared = 0;
    int processed = 0;

private:
    const bool& neutral_;
};

// An effect that would leave the sound as it is costs nothing: the chain
// skips it. Turned up, it starts afresh instead of going on from the memory
// it had when it went idle.
TEST(PlaybackChannel, AnEffectThatPassesTheSoundThroughIsSkippedAndStartsAfreshWhenTurnedUp) {
    PlaybackChannel channel = channel_over(audio_test::wav_bytes({.seconds = 2.0, .amplitude = 0.5}));
    bool neutral = true;
    auto stage = std::make_unique<SwitchableEffect>(neutral);
    SwitchableEffect& effect = *stage;
    channel.add_effect(3, 1, std::move(stage));
    ASSERT_EQ(effect.prepared, 1);
    channel.start();
    std::vector<float> out(2 * 4096, 0.f);
    mix(channel, out.data(), 4096);
    EXPECT_EQ(effect.processed, 0);
    EXPECT_NEAR(loudest(out), 0.5f, 0.01f);

    neutral = false;
    std::fill(out.begin(), out.end(), 0.f);
    mix(channel, out.data(), 4096);
    EXPECT_EQ(effect.prepared, 2) << "started afresh";
    EXPECT_GT(effect.processed, 0);
    EXPECT_NEAR(loudest(out), 0.25f, 0.01f);
    mix(channel, out.data(), 4096);
    EXPECT_EQ(effect.prepared, 2) << "only on the way out of idle";
}

// At the stream's own rate the mix adds the decoded samples times the gains,
// bit for bit, whatever the sizes of the output's buffers; effects at records
// that change nothing leave it so.
TEST(PlaybackChannel, AtItsOwnRateTheMixIsTheDecodedSoundBitForBit) {
    const struct {
        audio_test::Tone tone;
        float volume, pan;
        bool neutral_effects;
    } cases[] = {
        {{.rate = 44100, .channels = 2, .seconds = 1.0}, 1, 0, false},
        {{.rate = 44100, .channels = 2, .seconds = 1.0}, 0.37f, 0.3f, false},
        {{.rate = 22050, .channels = 1, .seconds = 1.0}, 0.8f, -0.6f, false},
        {{.rate = 48000, .channels = 2, .seconds = 1.0}, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tone.rate << " Hz, " << c.tone.channels << " channels, volume " << c.volume
                                        << ", pan " << c.pan);
        const std::string wav = audio_test::wav_bytes(c.tone);
        std::vector<float> decoded(2 * 50000);
        const int frames = open_ffmpeg_decoder(make_memory_source(wav, 0))->read(decoded.data(), 50000);
        ASSERT_GT(frames, 0);
        decoded.resize(2 * static_cast<size_t>(frames));

        PlaybackChannel channel = channel_over(wav);
        channel.set_volume(c.volume);
        channel.set_pan(c.pan);
        if (c.neutral_effects) {
            uint32_t handle = 1;
            for (int band = 0; band < 15; ++band) channel.add_effect(handle++, 1, make_effect(EffectKind::ParamEq));
            ChorusParams dry_chorus;
            dry_chorus.wet_dry_mix = 0;
            FlangerParams dry_flanger;
            dry_flanger.wet_dry_mix = 0;
            const std::pair<EffectKind, EffectParams> quiet[] = {
                {EffectKind::Reverb, ReverbParams{0, -96, 1000, 0.5f}},
                {EffectKind::Echo, EchoParams{0, 50, 500, 400, 1}},
                {EffectKind::Chorus, dry_chorus},
                {EffectKind::Flanger, dry_flanger},
            };
            for (const auto& [kind, params] : quiet) {
                auto effect = make_effect(kind);
                ASSERT_TRUE(effect->set_params(params));
                channel.add_effect(handle++, 1, std::move(effect));
            }
        }
        channel.start();
        const float gain_left = c.volume * std::min(1.f, 1 - c.pan);
        const float gain_right = c.volume * std::min(1.f, 1 + c.pan);
        std::vector<float> out(2 * 4096);
        int at = 0;
        for (int k = 0; channel.state() == PlaybackChannel::State::Playing; ++k) {
            const int n = std::array{4096, 1000, 17}[k % 3];
            std::fill(out.begin(), out.end(), 0.25f);  // the mix adds to what the buffer holds
            channel.feed()->top_up(channel.frames_wanted(n, c.tone.rate));
            channel.mix(out.data(), n, c.tone.rate);
            const int mixed = static_cast<int>(channel.position_frames()) - at;
            ASSERT_LE(mixed, n);
            for (int i = 0; i < mixed; ++i, ++at) {
                ASSERT_EQ(out[2 * i], 0.25f + decoded[2 * at] * gain_left) << "frame " << at;
                ASSERT_EQ(out[2 * i + 1], 0.25f + decoded[2 * at + 1] * gain_right) << "frame " << at;
            }
        }
        EXPECT_EQ(at, frames);
    }
}

// Endless frames at 0.5, with a NaN in every block's worth of frames while
// `spoil` holds, however many blocks a read asks for.
class SpoilingDecoder final : public Decoder {
public:
    explicit SpoilingDecoder(const bool& spoil) : spoil_(spoil) {}
    int rate() const override { return 44100; }
    int channels() const override { return 2; }
    int64_t length_frames() const override { return -1; }
    int read(float* stereo, int frames) override {
        std::fill(stereo, stereo + 2 * frames, 0.5f);
        for (int i = 0; i < frames; ++i, ++read_)
            if (spoil_ && read_ % PlaybackChannel::block_frames == 0) stereo[2 * i + 1] = NAN;
        return frames;
    }
    bool seek(int64_t) override { return true; }

private:
    const bool& spoil_;
    int64_t read_ = 0;
};

TEST(PlaybackChannel, ANonFiniteSampleFromTheDecoderSilencesItsBlock) {
    bool spoil = true;
    auto source = std::shared_ptr<ByteSource>(make_memory_source("unused", 0));
    PlaybackChannel channel(std::make_unique<SpoilingDecoder>(spoil), source);
    channel.start();
    std::vector<float> out(2 * 4096, 0.f);
    testing::internal::CaptureStderr();
    mix(channel, out.data(), 4096);
    mix(channel, out.data(), 4096);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(all_finite(out));
    EXPECT_EQ(loudest(out), 0.f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1) << trace;
    EXPECT_NE(trace.find("decoder"), std::string::npos) << trace;
    spoil = false;
    // Frames decoded ahead while they were spoiled still play silenced; the
    // first sound block after them is heard.
    float heard = 0;
    for (int i = 0; i < 8 && heard == 0; ++i) {
        std::fill(out.begin(), out.end(), 0.f);
        mix(channel, out.data(), 4096);
        heard = loudest(out);
    }
    EXPECT_GT(heard, 0.4f);
}

// The meter's peaks cover the newest 20 ms, also when they run across the
// end of the ring of recent frames: a peak on either side of the wrap
// counts, one from before the 20 ms does not.
TEST(PlaybackChannel, PeakLevelsReadTheNewestFramesAcrossTheRingsEnd) {
    constexpr int frames = 8192 + 400;  // the ring holds 8192: the newest 882 wrap
    struct Peak {
        int frame, channel;
        double value;
    };
    const struct {
        const char* where;
        std::vector<Peak> peaks;
        double left, right;
    } cases[] = {
        {"either side of the wrap", {{7000, 0, 1.0}, {7000, 1, -1.0}, {7800, 0, 0.75}, {8500, 1, -0.5}}, 0.75, 0.5},
        {"the ring's last frames", {{7000, 0, 1.0}, {8190, 1, 0.4}, {8191, 0, -0.6}}, 0.6, 0.4},
        {"the first and newest frames", {{7709, 1, 1.0}, {7710, 1, 0.3}, {frames - 1, 0, 0.2}}, 0.2, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::string samples(static_cast<size_t>(frames) * 4, '\0');
        for (const Peak& peak : c.peaks) {
            const auto v = static_cast<int16_t>(peak.value * 32767);
            samples[static_cast<size_t>(peak.frame) * 4 + peak.channel * 2] = static_cast<char>(v & 0xFF);
            samples[static_cast<size_t>(peak.frame) * 4 + peak.channel * 2 + 1] = static_cast<char>((v >> 8) & 0xFF);
        }
        PlaybackChannel channel =
            channel_over(audio_test::wav_header(44100, 2, static_cast<uint32_t>(samples.size())) + samples);
        std::vector<float> out(2 * 1024);
        channel.start();
        for (int mixed = 0; mixed < frames; mixed += 1024) mix(channel, out.data(), std::min(1024, frames - mixed));
        int left = 0, right = 0;
        channel.peak_levels(left, right);
        EXPECT_NEAR(left, c.left * 32768, 40);
        EXPECT_NEAR(right, c.right * 32768, 40);
    }
}

}  // namespace

namespace {

// A stereo WAV whose sides differ, a 1 kHz sine on the left and 3 kHz on the
// right, both growing louder from silence.
std::string two_tone_wav(int frames) {
    std::string samples;
    for (int i = 0; i < frames; ++i)
        for (double hz : {1000.0, 3000.0}) {
            const auto v = static_cast<int16_t>(std::lround(30000.0 * i / frames * std::sin(2 * 3.14159265358979 * hz * i / 44100)));
            samples.push_back(static_cast<char>(v & 0xFF));
            samples.push_back(static_cast<char>((v >> 8) & 0xFF));
        }
    return audio_test::wav_header(44100, 2, static_cast<uint32_t>(samples.size())) + samples;
}

// The analyses answer for the newest frames, however the asks fall:
// before the ring of recent frames is full, across its end, asked again
// before the next block, at another size, while paused. The spectrum is that
// of the newest `size` frames mixed down to mono (zeros before the first);
// the peaks those of the newest 20 ms.
TEST(PlaybackChannel, AnalysesAnswerForTheNewestFramesHoweverTheAsksFall) {
    const std::string wav = two_tone_wav(20000);
    std::vector<float> decoded(2 * 20000);
    ASSERT_EQ(open_ffmpeg_decoder(make_memory_source(wav, 0))->read(decoded.data(), 20000), 20000);
    const auto expected_spectrum = [&](int64_t mixed, int size) {
        std::vector<float> mono(static_cast<size_t>(size), 0.f);
        for (int64_t i = std::max<int64_t>(0, mixed - size); i < mixed; ++i)
            mono[static_cast<size_t>(size - (mixed - i))] = 0.5f * (decoded[2 * i] + decoded[2 * i + 1]);
        std::vector<float> out(static_cast<size_t>(size / 2));
        EXPECT_TRUE(magnitude_spectrum(mono.data(), size, out.data()));
        return out;
    };
    const auto expected_peak = [&](int64_t mixed, int side) {
        float peak = 0;
        for (int64_t i = std::max<int64_t>(0, mixed - 882); i < mixed; ++i)
            peak = std::max(peak, std::fabs(decoded[2 * i + side]));
        return static_cast<int>(peak * 32768);
    };
    const struct {
        const char* rule;
        int mix_frames;
        int size;
        bool pause;
    } steps[] = {
        {"fewer frames than the size", 300, 2048, false},
        {"another size, nothing new", 0, 256, false},
        {"the ring nearly full", 7 * 1024, 1024, false},
        {"asked again", 0, 1024, false},
        {"across the ring's end", 1000, 1024, false},
        {"the first size again", 17, 256, false},
        {"paused", 0, 256, true},
    };
    PlaybackChannel channel = channel_over(wav);
    channel.start();
    std::vector<float> out(2 * 8192);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.rule);
        if (step.mix_frames > 0) mix(channel, out.data(), step.mix_frames);
        if (step.pause) channel.pause();
        // The ring holds whole blocks as they are taken to mix, a little ahead of the mix.
        const int64_t mixed = (channel.position_frames() + PlaybackChannel::block_frames - 1) /
                              PlaybackChannel::block_frames * PlaybackChannel::block_frames;
        std::vector<float> spectrum(static_cast<size_t>(step.size / 2), -1.f);
        ASSERT_TRUE(channel.spectrum(spectrum.data(), step.size));
        EXPECT_EQ(spectrum, expected_spectrum(mixed, step.size));
        int left = -1, right = -1;
        channel.peak_levels(left, right);
        EXPECT_EQ(left, step.pause ? 0 : expected_peak(mixed, 0));
        EXPECT_EQ(right, step.pause ? 0 : expected_peak(mixed, 1));
    }
    channel.stop();
    std::vector<float> spectrum(128);
    EXPECT_FALSE(channel.spectrum(spectrum.data(), 256)) << "stopped";
}

}  // namespace

namespace {

// Writing over a buffer gives, bit for bit, what adding into zeros gives, at
// the stream's own rate and resampled, to the stream's end; past the frames
// written the buffer is left as it was.
TEST(PlaybackChannel, ReplacingWritesWhatAddingToZerosWrites) {
    const std::string wav = two_tone_wav(10000);
    for (const float hz : {0.f, 88200.f, 32000.f}) {
        SCOPED_TRACE(hz);
        PlaybackChannel adding = channel_over(wav), replacing = channel_over(wav);
        for (PlaybackChannel* channel : {&adding, &replacing}) {
            channel->set_playback_rate(hz);
            channel->set_volume(0.6f);
            channel->set_pan(-0.25f);
            channel->start();
        }
        std::vector<float> added(2 * 4096), replaced(2 * 4096);
        int total = 0;
        while (adding.state() == PlaybackChannel::State::Playing) {
            std::fill(added.begin(), added.end(), 0.f);
            std::fill(replaced.begin(), replaced.end(), 0.25f);
            adding.feed()->top_up(adding.frames_wanted(4096, 44100));
            replacing.feed()->top_up(replacing.frames_wanted(4096, 44100));
            const int n = adding.mix(added.data(), 4096, 44100);
            ASSERT_EQ(replacing.mix(replaced.data(), 4096, 44100, PlaybackChannel::Mixing::Replace), n);
            ASSERT_EQ(std::memcmp(added.data(), replaced.data(), 2 * static_cast<size_t>(n) * sizeof(float)), 0);
            ASSERT_TRUE(std::all_of(replaced.begin() + 2 * n, replaced.end(), [](float v) { return v == 0.25f; }));
            total += n;
        }
        EXPECT_EQ(replacing.state(), PlaybackChannel::State::Ended);
        EXPECT_GT(total, 0);
        EXPECT_EQ(replacing.mix(replaced.data(), 4096, 44100, PlaybackChannel::Mixing::Replace), 0) << "ended";
    }
}

}  // namespace

namespace {

// A 1 kHz sine in both sides of a float WAV.
std::vector<float> sine_samples(int frames, float amplitude) {
    std::vector<float> stereo(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        stereo[2 * i] = stereo[2 * i + 1] =
            amplitude * static_cast<float>(std::sin(2 * 3.14159265358979 * 1000 * i / 44100));
    return stereo;
}

// Turned to 0 dB a band idles; turned up again it must not replay the tone
// it held when it went idle into the silence that follows.
TEST(PlaybackChannel, AnEqBandTurnedOnAgainStartsFromClearMemory) {
    std::vector<float> samples = sine_samples(44100, 0.5f);
    samples.resize(2 * 88200, 0.f);
    PlaybackChannel channel = channel_over(audio_test::float_wav_bytes(44100, samples));
    auto band = make_effect(EffectKind::ParamEq);
    ASSERT_TRUE(band->set_params(ParamEqParams{1000, 20, 3}));
    channel.add_effect(1, 1, std::move(band));
    channel.start();
    std::vector<float> out(2 * 1024);
    while (channel.position_frames() < 40 * 1024) mix(channel, out.data(), 1024);
    ASSERT_GT(loudest(out), 0.5f) << "the band lifts the tone";
    ASSERT_TRUE(channel.effect(1)->set_params(ParamEqParams{1000, 20, 0}));
    while (channel.position_frames() < 48 * 1024) mix(channel, out.data(), 1024);
    ASSERT_TRUE(channel.effect(1)->set_params(ParamEqParams{1000, 20, 3}));
    std::fill(out.begin(), out.end(), 0.f);
    mix(channel, out.data(), 1024);
    EXPECT_EQ(loudest(out), 0.f);
}

}  // namespace
