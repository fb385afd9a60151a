// The real output path, through SDL's disk driver: what the device receives
// is the decoded tone, sample for sample.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/audio_fixtures.h"
#include "platform/audio/audio_system.h"

using namespace platform;

namespace {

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
  audio_test::TempFolder folder;
};

TEST_F(SdlDiskDriver, DeviceReceivesTheDecodedToneAtFullVolume) {
  audio_test::Tone tone{.seconds = 0.3, .frequency_hz = 440, .amplitude = 0.5};
  std::string wav = audio_test::wav_bytes(tone);
  audio_test::write_bytes(folder / "tone.wav", wav);
  {
    AudioSystem audio;
    ASSERT_TRUE(audio.init(-1, 44100));
    ASSERT_FALSE(audio.has_null_output()) << "the disk driver should open";
    ASSERT_EQ(audio.output_rate(), 44100);
    ChannelHandle ch = audio.open_file(folder / "tone.wav");
    ASSERT_TRUE(audio.play(ch, true));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.activity(ch) != Activity::Stopped && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(audio.position_bytes(ch), audio.length_bytes(ch));
  }
  std::ifstream file(folder / "out.raw", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(file)), {});
  std::vector<float> samples(raw.size() / sizeof(float));
  std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0) ++first;
  const size_t frames = 13230;
  ASSERT_GE(samples.size(), first + 2 * frames);
  // The tone starts at zero, so the first non-zero sample is frame 1's left.
  ASSERT_EQ(first % 2, 0u);
  size_t start = first - 2;
  for (size_t i = 0; i < frames; ++i) {
    auto expected = static_cast<int16_t>(static_cast<uint8_t>(wav[44 + 4 * i]) | (static_cast<uint8_t>(wav[45 + 4 * i]) << 8));
    ASSERT_NEAR(samples[start + 2 * i], expected / 32768.f, 1e-6) << "frame " << i;
    ASSERT_NEAR(samples[start + 2 * i + 1], expected / 32768.f, 1e-6) << "frame " << i;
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
