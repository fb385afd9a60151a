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

namespace platform {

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

// No real stream comes near +24 dBFS: a decoded sample beyond it is held
// there before the effects; one within it plays as it is.
TEST(PlaybackChannel, ADecodedSampleIsHeldWithin24DbAboveFullScale) {
    const struct {
        float decoded, heard;
    } cases[] = {
        {3e38f, 16}, {-3e38f, -16}, {1e5f, 16}, {-16.5f, -16}, {16, 16}, {15.5f, 15.5f}, {-0.25f, -0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decoded);
        std::vector<float> samples(2 * 4096, 0.125f);
        samples[2 * 1000] = c.decoded;
        PlaybackChannel channel = channel_over(audio_test::float_wav_bytes(44100, samples));
        channel.start();
        std::vector<float> out(2 * 4096, 0.f);
        mix(channel, out.data(), 4096);
        EXPECT_EQ(out[2 * 1000], c.heard);
        EXPECT_EQ(out[2 * 1000 + 1], 0.125f);
    }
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

// What the player may have on a channel: its sound effects (balance and
// speed are the channel's own settings, the rest effects in the chain), the
// short ping-pong echo, and the equaliser's fifteen bands.
struct ChannelSetting {
    const char* name;
    std::vector<std::pair<EffectKind, EffectParams>> effects;
    float pan = 0;
    float speed = 1;  // times the stream's own rate
};

std::vector<ChannelSetting> every_effect_the_player_sets() {
    constexpr int band_centres_hz[] = {80, 90, 100, 120, 250, 300, 400, 500, 600, 800, 1000, 2000, 4000, 8000, 16000};
    const auto fifteen_bands = [&](auto gain_db) {
        std::vector<std::pair<EffectKind, EffectParams>> bands;
        for (int band = 0; band < 15; ++band)
            bands.push_back({EffectKind::ParamEq, ParamEqParams{static_cast<float>(band_centres_hz[band]), 20,
                                                                static_cast<float>(gain_db(band))}});
        return bands;
    };
    ChorusParams chorus;
    FlangerParams flanger;
    for (ModulationParams* record : {static_cast<ModulationParams*>(&chorus), static_cast<ModulationParams*>(&flanger)})
        record->wet_dry_mix = 100, record->depth = 100, record->feedback = 10, record->phase = 1;
    chorus.delay_ms = ChorusParams::max_delay_ms;
    flanger.delay_ms = FlangerParams::max_delay_ms;
    return {
        {"no effect", {}},
        {"balance to the left", {}, -0.6f},
        {"faster", {}, 0, 1.5f},
        {"slower", {}, 0, 0.7f},
        {"reverb", {{EffectKind::Reverb, ReverbParams{0, 0, 1000, 0.1f}}}},
        {"echo", {{EffectKind::Echo, EchoParams{100, 50, 500, 400, 1}}}},
        {"short ping-pong echo", {{EffectKind::Echo, EchoParams{100, 10, 25, 50, 1}}}},
        {"chorus", {{EffectKind::Chorus, chorus}}},
        {"flanger", {{EffectKind::Flanger, flanger}}},
        {"distortion", {{EffectKind::Distortion, DistortionParams{0, 15, 2400, 100, 8000}}}},
        {"i3dl2 reverb", {{EffectKind::I3dl2Reverb, I3dl2ReverbParams{}}}},
        {"biquad filter", {{EffectKind::Biquad, BiquadParams{.filter = 6, .center_hz = 1000, .gain_db = 6}}}},
        {"eq, one band at +3 dB", fifteen_bands([](int band) { return band == 10 ? 3 : 0; })},
        {"eq, every band from -7 to +7 dB", fifteen_bands([](int band) { return band - 7; })},
    };
}

// One output block: where in the stream it began, its length, and the sum
// of its squared samples over both sides.
struct BlockLevel {
    int64_t from_frame;
    int frames;
    double sum_of_squares;
};

std::vector<BlockLevel> play_through(const ChannelSetting& setting, const std::vector<float>& samples) {
    PlaybackChannel channel = channel_over(audio_test::float_wav_bytes(44100, samples));
    uint32_t handle = 1;
    for (const auto& [kind, params] : setting.effects) {
        auto effect = make_effect(kind);
        EXPECT_TRUE(effect->set_params(params));
        channel.add_effect(handle++, 1, std::move(effect));
    }
    channel.set_pan(setting.pan);
    channel.set_playback_rate(44100 * setting.speed);
    channel.start();
    std::vector<BlockLevel> levels;
    std::vector<float> out(2 * 1024);
    while (channel.state() == PlaybackChannel::State::Playing) {
        const int64_t from = channel.position_frames();
        channel.feed()->top_up(channel.frames_wanted(1024, 44100));
        const int n = channel.mix(out.data(), 1024, 44100, PlaybackChannel::Mixing::Replace);
        double sum = 0;
        for (int i = 0; i < 2 * n; ++i) sum += static_cast<double>(out[i]) * out[i];
        if (n > 0) levels.push_back({from, n, sum});
    }
    return levels;
}

// The RMS level in dBFS of the blocks that begin in [from_frame, to_frame).
double level_db(const std::vector<BlockLevel>& blocks, int64_t from_frame, int64_t to_frame) {
    double sum = 0;
    int64_t samples = 0;
    for (const BlockLevel& block : blocks)
        if (block.from_frame >= from_frame && block.from_frame < to_frame) {
            sum += block.sum_of_squares;
            samples += 2 * block.frames;
        }
    return 10 * std::log10(sum / static_cast<double>(std::max<int64_t>(samples, 1)));
}

double loudest_block_db(const std::vector<BlockLevel>& blocks, int64_t from_frame) {
    double loudest = -INFINITY;
    for (const BlockLevel& block : blocks)
        if (block.from_frame >= from_frame) loudest = std::max(loudest, level_db({block}, from_frame, INT64_MAX));
    return loudest;
}

// One garbage sample early in a song (a float file may hold anything)
// neither silences an effect for the rest of it nor leaves it ringing at
// full scale: a second after it, each effect plays the tone at the level it
// gives without the sample, and no block from then on comes near full scale.
TEST(PlaybackChannel, OneHugeSampleLeavesEveryEffectAtItsOwnLevelASecondLater) {
    constexpr int64_t spike_at = 22050, second = 44100;
    const std::vector<float> clean = sine_samples(spike_at + 2 * second + 1024, 0.125f);
    const double full_scale_db = 20 * std::log10(0.5);  // 3 dB under a full-scale sine
    testing::internal::CaptureStderr();
    for (const ChannelSetting& setting : every_effect_the_player_sets()) {
        SCOPED_TRACE(setting.name);
        const std::vector<BlockLevel> normal = play_through(setting, clean);
        const double normal_db = level_db(normal, spike_at + second, spike_at + 2 * second);
        EXPECT_LT(normal_db, full_scale_db - 6) << "the tone alone stays clear of full scale";
        for (float spike : {3e38f, -3e38f, INFINITY, NAN}) {
            SCOPED_TRACE(spike);
            std::vector<float> spoiled = clean;
            spoiled[2 * spike_at] = spike;
            const std::vector<BlockLevel> heard = play_through(setting, spoiled);
            EXPECT_NEAR(level_db(heard, spike_at + second, spike_at + 2 * second), normal_db, 1.5);
            EXPECT_LT(loudest_block_db(heard, spike_at + second), full_scale_db);
        }
    }
    testing::internal::GetCapturedStderr();
}

}  // namespace

}  // namespace platform
