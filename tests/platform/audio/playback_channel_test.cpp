#include "platform/audio/playback_channel.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_fixtures.h"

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

}  // namespace
