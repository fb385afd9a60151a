// The real output path, through SDL's disk driver: what the device receives
// is the decoded tone, sample for sample, with volume and pan applied.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/audio_fixtures.h"
#include "platform/audio/audio_system.h"

namespace platform {

namespace {

using audio_test::eventually;

class SdlDiskDriver : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // faster than real time
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }

    // Plays the WAV to its end through the device; what the device got.
    std::vector<float> play_through_device(const std::string& wav, float volume, float pan) {
        audio_test::write_bytes(folder / "tone.wav", wav);
        {
            AudioSystem audio;
            EXPECT_TRUE(audio.init(-1, 44100));
            EXPECT_FALSE(audio.has_null_output()) << "the disk driver should open";
            EXPECT_EQ(audio.output_rate(), 44100);
            ChannelHandle ch = audio.open_file(folder / "tone.wav");
            audio.set_volume(ch, volume);
            audio.set_pan(ch, pan);
            EXPECT_TRUE(audio.play(ch, true));
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // ends a hang only
            while (audio.activity(ch) != Activity::Stopped && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(audio.position_bytes(ch), audio.length_bytes(ch));
        }
        std::ifstream file(folder / "out.raw", std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(file)), {});
        std::vector<float> samples(raw.size() / sizeof(float));
        std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
        return samples;
    }

    audio_test::TempFolder folder;
};

TEST_F(SdlDiskDriver, DeviceReceivesTheDecodedToneWithVolumeAndPan) {
    const std::string wav = audio_test::wav_bytes({.seconds = 0.3, .frequency_hz = 440, .amplitude = 0.5});
    const size_t frames = 13230;
    struct Case {
        const char* rule;
        float volume, pan, left_gain, right_gain;
    };
    for (const Case& c : {Case{"as decoded", 1, 0, 1, 1}, Case{"half volume", 0.5f, 0, 0.5f, 0.5f},
                          Case{"panned left", 1, -1, 1, 0}, Case{"half right", 1, 0.5f, 0.5f, 1}}) {
        SCOPED_TRACE(c.rule);
        std::vector<float> samples = play_through_device(wav, c.volume, c.pan);
        // The tone starts at zero, so the first sound is frame 1 (on one side at least).
        size_t first = 0;
        while (first < samples.size() && samples[first] == 0) ++first;
        size_t start = (first & ~size_t{1}) - 2;
        ASSERT_GE(samples.size(), start + 2 * frames);
        for (size_t i = 0; i < frames; ++i) {
            auto expected = static_cast<int16_t>(static_cast<uint8_t>(wav[44 + 4 * i]) |
                                                 (static_cast<uint8_t>(wav[45 + 4 * i]) << 8)) /
                            32768.f;
            ASSERT_NEAR(samples[start + 2 * i], expected * c.left_gain, 1e-6) << "frame " << i;
            ASSERT_NEAR(samples[start + 2 * i + 1], expected * c.right_gain, 1e-6) << "frame " << i;
        }
        // The device hands over its buffer as the last block left it: past the
        // tone's end, nothing of that block may sound again.
        for (size_t i = start + 2 * frames; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0.f) << "sample " << i;
    }
}

// While nothing plays the device is closed (no audio thread runs); playing
// opens it again at the same rate.
TEST_F(SdlDiskDriver, TheDeviceClosesWhileNothingPlaysAndOpensAgainToPlay) {
    audio_test::write_bytes(folder / "tone.wav", audio_test::wav_bytes({.seconds = 0.2}));
    AudioSystem audio;
    ASSERT_TRUE(audio.init(-1, 44100));
    ASSERT_FALSE(audio.has_null_output());
    audio.park_output_after(std::chrono::milliseconds(20));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(eventually([&] { return !audio.output_running(); }));
        ChannelHandle ch = audio.open_file(folder / "tone.wav");
        ASSERT_TRUE(audio.play(ch, true));
        EXPECT_TRUE(eventually([&] { return audio.activity(ch) == Activity::Stopped; }));
        EXPECT_EQ(audio.position_bytes(ch), audio.length_bytes(ch));
        EXPECT_FALSE(audio.has_null_output());
        EXPECT_EQ(audio.output_rate(), 44100);
        audio.free(ch);
    }
}

// A program at rest holds no sound server connection: SDL's audio (and the
// sound server's library with it) starts when the first song plays.
TEST_F(SdlDiskDriver, TheDeviceOpensWhenTheFirstSongPlays) {
    audio_test::write_bytes(folder / "tone.wav", audio_test::wav_bytes({.seconds = 0.2}));
    AudioSystem audio;
    ASSERT_TRUE(audio.init(-1, 44100));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.raw"));
    EXPECT_FALSE(audio.output_running());
    EXPECT_FALSE(audio.has_null_output());
    EXPECT_EQ(audio.output_rate(), 44100);

    ChannelHandle ch = audio.open_file(folder / "tone.wav");
    ASSERT_TRUE(audio.play(ch, true));
    EXPECT_TRUE(eventually([&] { return audio.activity(ch) == Activity::Stopped; }));
    EXPECT_EQ(audio.position_bytes(ch), audio.length_bytes(ch));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_GT(std::filesystem::file_size(folder / "out.raw"), 0u);
    EXPECT_FALSE(audio.has_null_output());
}

// The device fails only when the first song plays: that song plays silently
// to its end all the same, and so do the next ones.
TEST_F(SdlDiskDriver, ADeviceThatFailsToOpenForTheFirstSongGivesWayToTheNullOutput) {
    setenv("SDL_DISKAUDIOFILE", (folder / "no-such-folder" / "out.raw").c_str(), 1);
    audio_test::write_bytes(folder / "tone.wav", audio_test::wav_bytes({.seconds = 0.2}));
    AudioSystem audio;
    ASSERT_TRUE(audio.init(-1, 44100));
    for (int song = 0; song < 2; ++song) {
        SCOPED_TRACE(song);
        ChannelHandle ch = audio.open_file(folder / "tone.wav");
        ASSERT_TRUE(audio.play(ch, true));
        EXPECT_TRUE(eventually([&] { return audio.activity(ch) == Activity::Stopped; }));
        EXPECT_EQ(audio.position_bytes(ch), audio.length_bytes(ch));
        EXPECT_TRUE(audio.has_null_output());
        audio.free(ch);
    }
}

TEST_F(SdlDiskDriver, DeviceNumbersBeyondTheListAreRefused) {
    AudioSystem audio;
    auto devices = AudioSystem::output_devices();
    EXPECT_FALSE(audio.init(static_cast<int>(devices.size()) + 1));
    EXPECT_FALSE(audio.init(-2));
    EXPECT_TRUE(audio.init(0));
    EXPECT_TRUE(audio.has_null_output());
}

}  // namespace

}  // namespace platform
