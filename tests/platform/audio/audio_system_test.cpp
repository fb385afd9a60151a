#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_fixtures.h"

namespace platform {
using audio_test::TempFolder;
using audio_test::Tone;

namespace {

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(audio.init(0, 44100, ClockMode::Manual)); }

    std::filesystem::path write_wav(const std::string& name, const Tone& tone) {
        auto path = folder / name;
        audio_test::write_bytes(path, audio_test::wav_bytes(tone));
        return path;
    }

    TempFolder folder;
    AudioSystem audio;
};

TEST_F(AudioSystemTest, WavLengthIsExactInBytesOfSixteenBitPcm) {
    struct Case {
        Tone tone;
        int64_t bytes;
    };
    for (const Case& c : {Case{Tone{.rate = 44100, .channels = 2, .seconds = 1.0}, 176400},
                          Case{Tone{.rate = 22050, .channels = 1, .seconds = 0.5}, 22050},
                          Case{Tone{.rate = 48000, .channels = 2, .seconds = 0.25}, 48000}}) {
        ChannelHandle ch = audio.open_file(write_wav("len.wav", c.tone));
        ASSERT_NE(ch, 0u);
        EXPECT_EQ(audio.length_bytes(ch), c.bytes);
        EXPECT_DOUBLE_EQ(audio.bytes_to_seconds(ch, c.bytes), c.tone.seconds);
        EXPECT_EQ(audio.seconds_to_bytes(ch, c.tone.seconds), c.bytes);
        audio.free(ch);
    }
}

TEST_F(AudioSystemTest, PositionFollowsTheManualClockThroughPauseResumeAndEnd) {
    ChannelHandle ch = audio.open_file(write_wav("a.wav", Tone{.seconds = 1.0}));
    ASSERT_NE(ch, 0u);
    EXPECT_EQ(audio.activity(ch), Activity::Stopped);
    ASSERT_TRUE(audio.play(ch, true));
    EXPECT_EQ(audio.activity(ch), Activity::Playing);
    audio.advance_ms(250);
    EXPECT_EQ(audio.position_bytes(ch), 44100);
    ASSERT_TRUE(audio.pause(ch));
    EXPECT_EQ(audio.activity(ch), Activity::Paused);
    audio.advance_ms(300);
    EXPECT_EQ(audio.position_bytes(ch), 44100);
    ASSERT_TRUE(audio.play(ch, false));
    audio.advance_ms(250);
    EXPECT_EQ(audio.position_bytes(ch), 88200);
    audio.advance_ms(600);
    EXPECT_EQ(audio.activity(ch), Activity::Stopped);
    EXPECT_EQ(audio.position_bytes(ch), 176400);
    ASSERT_TRUE(audio.play(ch, true));
    EXPECT_EQ(audio.position_bytes(ch), 0);
    audio.advance_ms(100);
    ASSERT_TRUE(audio.stop(ch));
    EXPECT_EQ(audio.activity(ch), Activity::Stopped);
}

TEST_F(AudioSystemTest, SeekMovesThePositionAndRefusesBeyondTheEnd) {
    ChannelHandle ch = audio.open_file(write_wav("a.wav", Tone{.seconds = 1.0}));
    ASSERT_TRUE(audio.play(ch, true));
    ASSERT_TRUE(audio.set_position_bytes(ch, 88202));  // rounds down to a frame
    EXPECT_EQ(audio.position_bytes(ch), 88200);
    audio.advance_ms(100);
    EXPECT_EQ(audio.position_bytes(ch), 88200 + 17640);
    EXPECT_FALSE(audio.set_position_bytes(ch, 176404));
    EXPECT_FALSE(audio.set_position_bytes(ch, -4));
}

TEST_F(AudioSystemTest, PlaybackRateChangesHowFastTheStreamIsConsumed) {
    ChannelHandle ch = audio.open_file(write_wav("a.wav", Tone{.seconds = 1.0}));
    ASSERT_TRUE(audio.play(ch, true));
    ASSERT_TRUE(audio.set_playback_rate(ch, 66150));  // 1.5 times
    EXPECT_FLOAT_EQ(*audio.playback_rate(ch), 66150);
    audio.advance_ms(200);
    EXPECT_EQ(audio.position_bytes(ch), 52920);
    audio.advance_ms(480);
    EXPECT_EQ(audio.activity(ch), Activity::Stopped) << "1 s at 1.5x ends after about 667 ms";
    ASSERT_TRUE(audio.set_playback_rate(ch, 0));
    EXPECT_FLOAT_EQ(*audio.playback_rate(ch), 44100);
    EXPECT_FALSE(audio.set_playback_rate(ch, 50));
}

TEST_F(AudioSystemTest, HandlesAreNeverReusedAndFreedHandlesFailHarmlessly) {
    auto path = write_wav("a.wav", Tone{.seconds = 0.2});
    ChannelHandle first = audio.open_file(path);
    ASSERT_TRUE(audio.free(first));
    ChannelHandle second = audio.open_file(path);
    EXPECT_NE(first, second);
    EXPECT_FALSE(audio.free(first));
    EXPECT_FALSE(audio.play(first, true));
    EXPECT_FALSE(audio.pause(first));
    EXPECT_FALSE(audio.stop(first));
    EXPECT_EQ(audio.activity(first), Activity::Stopped);
    EXPECT_EQ(audio.position_bytes(first), -1);
    EXPECT_EQ(audio.length_bytes(first), -1);
    EXPECT_FALSE(audio.set_volume(first, 0.5f));
    EXPECT_EQ(audio.add_effect(first, EffectKind::Echo, 1), 0u);
    float buffer[512];
    EXPECT_EQ(audio.spectrum(first, buffer, 1024), -1);
    int left = 0, right = 0;
    EXPECT_FALSE(audio.levels(first, left, right));
    EXPECT_EQ(left, -1);
}

TEST_F(AudioSystemTest, DamagedMediaOpensWhatItCanOrNothing) {
    std::string good = audio_test::wav_bytes(Tone{.seconds = 1.0});
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    };
    const Case cases[] = {
        {"zero.wav", "", false},
        {"garbage.mp3", std::string(4096, '\x5a'), false},
        {"header_only.wav", good.substr(0, 44), true},
        {"truncated.wav", good.substr(0, 44 + 17640), true},
        {"wrong_extension.mp3", good, true},
        {"bad_header.wav", "RIFF\xff\xff\xff\xffWAVEfmt " + std::string(200, '\x01'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio_test::write_bytes(folder / c.name, c.bytes);
        ChannelHandle ch = audio.open_file(folder / c.name);
        EXPECT_EQ(ch != 0, c.opens);
        if (!ch) continue;
        ASSERT_TRUE(audio.play(ch, true));
        audio.advance_ms(1200);
        EXPECT_EQ(audio.activity(ch), Activity::Stopped);
        audio.free(ch);
    }
    EXPECT_EQ(audio.open_file(folder / "missing.wav"), 0u);
    EXPECT_EQ(audio.open_file(folder.path()), 0u);
}

TEST_F(AudioSystemTest, MemoryStreamsPlayAPrivateCopy) {
    std::string bytes = audio_test::wav_bytes(Tone{.seconds = 0.5});
    ChannelHandle ch = audio.open_memory(bytes);
    bytes.assign(bytes.size(), '\0');
    ASSERT_NE(ch, 0u);
    EXPECT_EQ(audio.length_bytes(ch), 88200);
    EXPECT_EQ(audio.file_size(ch), static_cast<int64_t>(bytes.size()));
    EXPECT_FALSE(audio.id3v1(ch).has_value());
}

TEST_F(AudioSystemTest, SpectrumPeaksAtTheToneAndLevelsReadItsAmplitude) {
    ChannelHandle ch =
        audio.open_file(write_wav("a.wav", Tone{.seconds = 1.0, .frequency_hz = 1000, .amplitude = 0.5}));
    float spectrum[512];
    EXPECT_EQ(audio.spectrum(ch, spectrum, 1024), -1) << "nothing while stopped";
    ASSERT_TRUE(audio.play(ch, true));
    audio.advance_ms(200);
    ASSERT_EQ(audio.spectrum(ch, spectrum, 1024), 2048);
    EXPECT_EQ(std::max_element(spectrum, spectrum + 512) - spectrum, 23);  // 1000 Hz * 1024 / 44100
    float small[128];
    ASSERT_EQ(audio.spectrum(ch, small, 256), 512);
    EXPECT_EQ(std::max_element(small, small + 128) - small, 6);
    int left = 0, right = 0;
    ASSERT_TRUE(audio.levels(ch, left, right));
    EXPECT_NEAR(left, 16384, 200);
    EXPECT_NEAR(right, 16384, 200);
    std::vector<float> samples(1326);
    ASSERT_EQ(audio.sample_data(ch, samples.data(), 1326), 1326 * 4);
    EXPECT_NEAR(*std::max_element(samples.begin(), samples.end()), 0.5f, 0.01f);
}

TEST_F(AudioSystemTest, VolumeAndPanAttributes) {
    ChannelHandle ch = audio.open_file(write_wav("a.wav", Tone{.seconds = 0.2}));
    EXPECT_FLOAT_EQ(*audio.volume(ch), 1.f);
    ASSERT_TRUE(audio.set_volume(ch, 0.5f));
    EXPECT_FLOAT_EQ(*audio.volume(ch), 0.5f);
    EXPECT_TRUE(audio.set_pan(ch, 15.f));
    EXPECT_FLOAT_EQ(*audio.pan(ch), 1.f) << "clamped to full right";
    EXPECT_FALSE(audio.set_volume(ch, -1.f));
}

TEST_F(AudioSystemTest, Id3v1BlockIsTheFilesLast128BytesWhenTagged) {
    std::string block = "TAG" + std::string(125, ' ');
    auto tagged = folder / "tagged.wav";
    audio_test::write_bytes(tagged, audio_test::wav_bytes(Tone{.seconds = 0.2}) + block);
    ChannelHandle ch = audio.open_file(tagged);
    ASSERT_NE(ch, 0u);
    auto found = audio.id3v1(ch);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(std::string(found->begin(), found->end()), block);
    EXPECT_FALSE(audio.id3v1(audio.open_file(write_wav("plain.wav", Tone{.seconds = 0.2}))).has_value());
}

TEST_F(AudioSystemTest, ProbeDurationNeedsNoChannel) {
    auto path = write_wav("a.wav", Tone{.rate = 22050, .seconds = 0.8});
    AudioSystem idle;  // never initialised
    EXPECT_DOUBLE_EQ(*idle.probe_duration(path), 0.8);
    EXPECT_FALSE(idle.probe_duration(folder / "missing.wav").has_value());
}

TEST_F(AudioSystemTest, SyncsFireAtAPositionAndAtTheEnd) {
    ChannelHandle ch = audio.open_file(write_wav("a.wav", Tone{.seconds = 0.5}));
    std::vector<std::string> fired;
    audio.set_sync(ch, SyncKind::Position, 44100, [&](SyncHandle, ChannelHandle) { fired.push_back("pos"); });
    SyncHandle end = audio.set_sync(ch, SyncKind::End, 0, [&](SyncHandle, ChannelHandle) { fired.push_back("end"); });
    ASSERT_TRUE(audio.play(ch, true));
    audio.advance_ms(200);
    EXPECT_EQ(fired, std::vector<std::string>{});
    audio.advance_ms(100);
    EXPECT_EQ(fired, std::vector<std::string>{"pos"});
    EXPECT_TRUE(audio.remove_sync(ch, end));
    audio.advance_ms(400);
    EXPECT_EQ(fired, std::vector<std::string>{"pos"});
}

// The first procedure removes the second, due in the same block, and frees its context.
TEST_F(AudioSystemTest, ASyncRemovedByAnotherOfTheSameBlockNeverRuns) {
    ChannelHandle ch = audio.open_file(write_wav("a.wav", Tone{.seconds = 0.5}));
    auto context = std::make_unique<std::string>("second");
    std::vector<std::string> fired;
    SyncHandle second = 0;
    audio.set_sync(ch, SyncKind::Position, 4410, [&](SyncHandle, ChannelHandle channel) {
        fired.push_back("first");
        EXPECT_TRUE(audio.remove_sync(channel, second)) << "from inside a procedure without waiting for itself";
        context.reset();
    });
    second = audio.set_sync(ch, SyncKind::Position, 4410,
                            [&, seen = context.get()](SyncHandle, ChannelHandle) { fired.push_back(*seen); });
    ASSERT_TRUE(audio.play(ch, true));
    audio.advance_ms(100);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST(AudioSystemInit, SecondInitFailsAndShutdownFreesStreams) {
    TempFolder folder;
    audio_test::write_bytes(folder / "a.wav", audio_test::wav_bytes(Tone{.seconds = 0.2}));
    AudioSystem audio;
    ChannelHandle before = audio.open_file(folder / "a.wav");
    EXPECT_NE(before, 0u) << "decoding needs no output";
    EXPECT_FALSE(audio.play(before, true)) << "playing does";
    ASSERT_TRUE(audio.init(0, 44100, ClockMode::Manual));
    EXPECT_FALSE(audio.init(0, 44100, ClockMode::Manual));
    EXPECT_TRUE(audio.has_null_output());
    EXPECT_TRUE(audio.shutdown());
    EXPECT_FALSE(audio.shutdown());
    EXPECT_EQ(audio.length_bytes(before), -1);
}

}  // namespace

namespace {

// A playlist posing as a song must not make the decoder open other files or URLs.
TEST_F(AudioSystemTest, MediaNeverOpensFilesItNames) {
    auto target = write_wav("secret.wav", Tone{.seconds = 1.0});
    std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + target.string() + "\n#EXT-X-ENDLIST\n";
    audio_test::write_bytes(folder / "song.mp3", playlist);
    EXPECT_EQ(audio.open_file(folder / "song.mp3"), 0u);
    EXPECT_EQ(audio.open_memory(playlist), 0u);
    std::string concat = "ffconcat version 1.0\nfile '" + target.string() + "'\n";
    EXPECT_EQ(audio.open_memory(concat), 0u);
}

}  // namespace

}  // namespace platform
