#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/audio/audio_fixtures.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/loopback_http_server.h"

using namespace platform;
using audio_test::LoopbackHttpServer;
using audio_test::Tone;

namespace {

// Network tests wait for real bytes; the clock of playback stays manual.
bool wait_until(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class NetworkStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(audio.init(0, 44100, ClockMode::Manual)); }
    AudioSystem audio;
};

TEST_F(NetworkStreamTest, FollowsRedirectsAndKnowsSizeAndLength) {
    std::string body = audio_test::wav_bytes(Tone{.seconds = 1.0});
    LoopbackHttpServer server(body);
    ChannelHandle ch = audio.open_url(server.url("/redirect"));
    ASSERT_NE(ch, 0u);
    EXPECT_EQ(audio.length_bytes(ch), 176400);
    EXPECT_EQ(audio.file_size(ch), static_cast<int64_t>(body.size()));
    ASSERT_TRUE(wait_until([&] { return audio.downloaded_bytes(ch) == static_cast<int64_t>(body.size()); }));
    ASSERT_TRUE(audio.play(ch, true));
    audio.advance_ms(500);
    EXPECT_EQ(audio.activity(ch), Activity::Playing);
    EXPECT_EQ(audio.position_bytes(ch), 88200);
    audio.advance_ms(600);
    EXPECT_EQ(audio.activity(ch), Activity::Stopped);
}

TEST_F(NetworkStreamTest, StarvingStreamStallsAndResumesInsteadOfStopping) {
    std::string body = audio_test::wav_bytes(Tone{.seconds = 2.0});
    const size_t held = 44 + 88200;  // half a second arrives, then the server holds
    LoopbackHttpServer server(body, held);
    auto started = std::chrono::steady_clock::now();
    ChannelHandle ch = audio.open_url(server.url("/song"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2))
        << "opening waits for no more than the start";
    ASSERT_NE(ch, 0u);
    ASSERT_TRUE(wait_until([&] { return audio.downloaded_bytes(ch) == static_cast<int64_t>(held); }));
    ASSERT_TRUE(audio.play(ch, true));
    audio.advance_ms(200);
    EXPECT_EQ(audio.activity(ch), Activity::Playing);
    audio.advance_ms(800);
    EXPECT_EQ(audio.activity(ch), Activity::Stalled);
    int64_t stalled_at = audio.position_bytes(ch);
    EXPECT_LT(stalled_at, 88200);
    audio.advance_ms(500);
    EXPECT_EQ(audio.activity(ch), Activity::Stalled) << "starving, never stopped";
    EXPECT_EQ(audio.position_bytes(ch), stalled_at);
    server.release();
    ASSERT_TRUE(wait_until([&] { return audio.downloaded_bytes(ch) == static_cast<int64_t>(body.size()); }));
    audio.advance_ms(100);
    EXPECT_EQ(audio.activity(ch), Activity::Playing);
    EXPECT_EQ(audio.position_bytes(ch), stalled_at + 17640);
    audio.advance_ms(2000);
    EXPECT_EQ(audio.activity(ch), Activity::Stopped);
    EXPECT_EQ(audio.position_bytes(ch), 352800);
}

TEST_F(NetworkStreamTest, OpeningNeverWaitsBeyondItsTimeouts) {
    LoopbackHttpServer silent("", std::string::npos, LoopbackHttpServer::Mode::Silent);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(audio.open_url(silent.url("/song"), 0,
                             UrlOptions{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)}),
              0u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    silent.release();
    EXPECT_EQ(audio.open_url("ftp://127.0.0.1/song.mp3"), 0u);
    EXPECT_EQ(audio.open_url("http://127.0.0.1:1/song.mp3"), 0u) << "connection refused";
}

}  // namespace
