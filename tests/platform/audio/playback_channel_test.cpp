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

// What the device still holds is not heard yet; a seek is heard at once.
TEST(PlaybackChannel, HeardPositionLagsTheMixByTheDeviceQueue) {
    PlaybackChannel channel = channel_over(audio_test::wav_bytes({.seconds = 1.0}));
    std::vector<float> out(2 * 4096);
    ASSERT_TRUE(channel.play(true));
    channel.mix(out.data(), 2048, 44100);
    EXPECT_EQ(channel.position_frames(), 2048);
    EXPECT_EQ(channel.heard_frames(1024, 44100), 1024);
    EXPECT_EQ(channel.heard_frames(0, 44100), 2048) << "the null output holds nothing";
    ASSERT_TRUE(channel.seek(10000));
    channel.mix(out.data(), 512, 44100);
    EXPECT_EQ(channel.heard_frames(1024, 44100), 10000);
    channel.mix(out.data(), 1024, 44100);
    EXPECT_EQ(channel.heard_frames(1024, 44100), 10512);
    channel.set_playback_rate(88200);
    channel.mix(out.data(), 1024, 44100);
    EXPECT_EQ(channel.position_frames(), 13584);
    EXPECT_EQ(channel.heard_frames(1024, 44100), 13584 - 2048) << "the queue holds twice the frames at double speed";
    channel.mix(out.data(), 4096, 44100);
    channel.mix(out.data(), 4096, 44100);
    channel.mix(out.data(), 4096, 44100);
    channel.mix(out.data(), 4096, 44100);
    channel.mix(out.data(), 4096, 44100);
    ASSERT_EQ(channel.state(), PlaybackChannel::State::Ended);
    EXPECT_EQ(channel.heard_frames(1024, 44100), 44100) << "once ended, all of it";
}

}  // namespace
