// A real-time output stops while nothing plays, so an idle program takes no
// CPU, and starts again when a stream plays: the null output here, the SDL
// device in sdl_output_test.cpp. States are waited for with generous
// deadlines; the parking delay is short so the waits stay short.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/audio/audio_fixtures.h"
#include "platform/audio/audio_system.h"

namespace platform {

namespace {

using audio_test::eventually;

TEST(ThreadedOutputParking, TheOutputRunsWhileAStreamPlaysAndParksOnceNothingDoes) {
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "song.wav", audio_test::wav_bytes({.seconds = 30}));
    AudioSystem audio;
    ASSERT_TRUE(audio.init(0, 44100, ClockMode::RealTime));
    audio.park_output_after(std::chrono::milliseconds(50));
    EXPECT_TRUE(eventually([&] { return !audio.output_running(); })) << "nothing plays after start";

    ChannelHandle song = audio.open_file(folder / "song.wav");
    ASSERT_TRUE(audio.play(song, true));
    EXPECT_TRUE(eventually([&] { return audio.output_running() && audio.position_bytes(song) > 0; }))
        << "playing resumes the output";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(audio.output_running()) << "never parked while a stream plays";

    ASSERT_TRUE(audio.pause(song));
    EXPECT_TRUE(eventually([&] { return !audio.output_running(); })) << "a paused stream lets it park";
    const int64_t paused_at = audio.position_bytes(song);
    ASSERT_TRUE(audio.play(song, false));
    EXPECT_TRUE(eventually([&] { return audio.position_bytes(song) > paused_at; })) << "it goes on from there";

    ASSERT_TRUE(audio.stop(song));
    EXPECT_TRUE(eventually([&] { return !audio.output_running(); })) << "a stopped stream lets it park";
    EXPECT_TRUE(audio.shutdown());
}

// Songs played one after another within the delay never close the output.
TEST(ThreadedOutputParking, AStreamEndingLetsItParkAndTheNextOneResumesIt) {
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "short.wav", audio_test::wav_bytes({.seconds = 0.1}));
    AudioSystem audio;
    ASSERT_TRUE(audio.init(0, 44100, ClockMode::RealTime));
    audio.park_output_after(std::chrono::milliseconds(50));
    for (int round = 0; round < 2; ++round) {
        ChannelHandle song = audio.open_file(folder / "short.wav");
        ASSERT_TRUE(audio.play(song, true));
        EXPECT_TRUE(eventually([&] { return audio.activity(song) == Activity::Stopped; })) << "round " << round;
        EXPECT_EQ(audio.position_bytes(song), audio.length_bytes(song));
        EXPECT_TRUE(eventually([&] { return !audio.output_running(); })) << "round " << round;
        audio.free(song);
    }
}

TEST(ThreadedOutputParking, TheManualClockIsNeverParked) {
    AudioSystem audio;
    ASSERT_TRUE(audio.init(0, 44100, ClockMode::Manual));
    audio.park_output_after(std::chrono::milliseconds(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(audio.output_running());
    const std::string wav = audio_test::wav_bytes({.seconds = 1});
    ChannelHandle song = audio.open_memory(wav);
    ASSERT_TRUE(audio.play(song, true));
    audio.advance_ms(100);
    EXPECT_EQ(audio.position_bytes(song), 4410 * 4);
}

}  // namespace

}  // namespace platform
