#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/audio/audio_fixtures.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/loopback_http_server.h"
#include "platform/audio/network_source.h"

namespace platform {
using audio_test::LoopbackHttpServer;
using audio_test::Tone;
using namespace std::chrono_literals;

namespace {

// A stereo WAV without end at line speed, made on the fly: each sample holds
// its frame number (mod 32768).
LoopbackHttpServer::Body endless_ramp_wav() {
    return {-1, [header = audio_test::wav_header(44100, 2, 0xFFFFFF00u)](int64_t at, char* out, size_t size) {
                for (size_t i = 0; i < size; ++i, ++at) {
                    if (at < 44) {
                        out[i] = header[static_cast<size_t>(at)];
                        continue;
                    }
                    auto sample = static_cast<uint16_t>(((at - 44) / 4) % 32768);
                    out[i] = static_cast<char>(at % 2 == 0 ? sample & 0xFF : sample >> 8);
                }
            }};
}

// Network tests wait for real bytes; the clock of playback stays manual. The
// deadline only ends a test that would otherwise hang.
bool wait_until(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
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
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
        << "opening waits for no more than the start, not for the held rest (15 s of read timeout)";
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
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    silent.release();
    EXPECT_EQ(audio.open_url("ftp://127.0.0.1/song.mp3"), 0u);
    EXPECT_EQ(audio.open_url("http://127.0.0.1:1/song.mp3"), 0u) << "connection refused";
}

// However fast and long the server sends, the stream holds its kept bytes
// and no more: the download waits for the player.
TEST_F(NetworkStreamTest, AnEndlessStreamHoldsABoundedPartAndPlaysOn) {
    LoopbackHttpServer server(endless_ramp_wav(), {});
    constexpr int64_t kept = 1 << 20;
    ChannelHandle ch = audio.open_url(server.url("/song"), 0, UrlOptions{.kept_bytes = kept});
    ASSERT_NE(ch, 0u);
    ASSERT_TRUE(wait_until([&] { return audio.downloaded_bytes(ch) >= kept; }));
    std::this_thread::sleep_for(300ms);  // at line speed, hundreds of megabytes
    const int64_t opening_read = 256 * 1024;  // what probing may have read ahead
    EXPECT_LE(audio.downloaded_bytes(ch), kept + opening_read);
    ASSERT_TRUE(audio.play(ch, true));
    const int64_t twenty_seconds = 20 * 176400;
    ASSERT_TRUE(wait_until([&] {
        audio.advance_ms(100);
        return audio.position_bytes(ch) >= twenty_seconds;
    }));
    EXPECT_LE(audio.downloaded_bytes(ch) - audio.position_bytes(ch), kept + opening_read);
    EXPECT_TRUE(audio.set_position_bytes(ch, twenty_seconds - 2 * 176400)) << "kept behind the player";
    EXPECT_FALSE(audio.set_position_bytes(ch, 0)) << "long overwritten";
    int64_t before = audio.position_bytes(ch);
    ASSERT_TRUE(wait_until([&] {
        audio.advance_ms(100);
        return audio.position_bytes(ch) >= before + 176400;
    }));
    EXPECT_NE(audio.activity(ch), Activity::Stopped);
}

// A server that drips bytes keeps probing reading; opening still ends at its
// one deadline, connect and read timeouts together.
TEST_F(NetworkStreamTest, OpeningADrippingStreamFailsAtItsDeadline) {
    LoopbackHttpServer dripping(
        LoopbackHttpServer::Body{3000, [](int64_t, char* out, size_t size) { std::fill(out, out + size, '\x5a'); }},
        {.bytes_per_second = 100});
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(audio.open_url(dripping.url("/song"), 0, UrlOptions{.connect_timeout = 500ms, .read_timeout = 1000ms}),
              0u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "the whole body takes 30 s";
}

// Freeing a stream whose server holds its bytes returns at once, without
// waiting for libcurl's next turn.
TEST_F(NetworkStreamTest, FreeingAWaitingDownloadReturnsPromptly) {
    std::string body = audio_test::wav_bytes(Tone{.seconds = 2.0});
    std::chrono::steady_clock::duration freeing{};
    for (int i = 0; i < 8; ++i) {
        LoopbackHttpServer server(body, 44 + 88200);
        ChannelHandle ch = audio.open_url(server.url("/song"));
        ASSERT_NE(ch, 0u);
        ASSERT_TRUE(wait_until([&] { return audio.downloaded_bytes(ch) == 44 + 88200; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(37 * i));  // anywhere in libcurl's second
        auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(audio.free(ch));
        freeing += std::chrono::steady_clock::now() - started;
    }
    EXPECT_LT(freeing, 2s) << "eight frees; each waited up to a second for libcurl before";
}

// The ring file hands back exactly the bytes that arrived, across its wrap,
// and keeps half of itself behind the reader.
TEST(HttpUrl, SchemeAndNoControlCharacters) {
    struct Case {
        const char* rule;
        std::string url;
        bool accepted;
    };
    const Case cases[] = {
        {"http", "http://127.0.0.1:9/x/1.mp3", true},
        {"https in capitals", "HTTPS://a/b", true},
        {"scheme alone", "http://", false},
        {"another scheme", "ftp://a/b", false},
        {"a path", "/home/u/a.mp3", false},
        {"carriage return", "http://127.0.0.1:9/x/1.mp3\rt2", false},
        {"line feed", "http://a/b\nHost: c", false},
        {"tab", "http://a/\tb", false},
        {"NUL", std::string("http://a/b\0c", 12), false},
        {"DEL", "http://a/b\x7F", false},
        {"escape", "http://a/\x1B[0m", false},
        {"bytes beyond ASCII are no controls", "http://a/\xE9\xA3\x8E.mp3", true},
    };
    for (const Case& c : cases) EXPECT_EQ(is_http_url(c.url), c.accepted) << c.rule;
}

TEST(NetworkSourceRing, ReadsBackExactlyWhatArrivedAndSeeksInsideWhatItKept) {
    auto byte_at = [](int64_t at) { return static_cast<char>((at * 7 + at / 251) & 0xFF); };
    LoopbackHttpServer server(LoopbackHttpServer::Body{-1,
                                                       [&](int64_t at, char* out, size_t size) {
                                                           for (size_t i = 0; i < size; ++i) out[i] = byte_at(at + i);
                                                       }},
                              {});
    constexpr int64_t kept = 1 << 20;
    auto source = NetworkSource::start(server.url("/song"), 0, {.kept_bytes = kept});
    ASSERT_TRUE(source);
    std::vector<uint8_t> buffer(10007);
    auto read_and_check = [&](int64_t bytes) {
        for (int64_t done = 0; done < bytes;) {
            int64_t at = source->position();
            int64_t n = source->read(buffer.data(), buffer.size());
            ASSERT_GT(n, 0);
            for (int64_t i = 0; i < n; ++i) ASSERT_EQ(static_cast<char>(buffer[i]), byte_at(at + i)) << at + i;
            EXPECT_LE(source->available() - source->position(), kept);
            done += n;
        }
    };
    read_and_check(3 * kept);
    int64_t here = source->position();
    ASSERT_TRUE(source->seek(here - kept / 2));
    read_and_check(kept);
    EXPECT_FALSE(source->seek(0));
    EXPECT_FALSE(source->seek(source->available() + 1));
}

}  // namespace

}  // namespace platform
