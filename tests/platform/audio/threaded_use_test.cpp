// The layer used from several threads at once, as the program does: the
// output thread mixes, the UI thread controls the playing channel and reads
// its analysis, a scan worker opens, measures and frees its own streams.
// Also run under ThreadSanitizer. Nothing here depends on how fast the machine
// runs the loop: a song that ends is started again, and a seek on an ended
// song leaves it stopped, as it should.
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/audio_fixtures.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/decoder.h"

namespace platform {

namespace {

TEST(ThreadedUse, PlayingScanningAndControllingAtOnce) {
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "song.wav", audio_test::wav_bytes({.seconds = 2.0}));
    audio_test::write_bytes(folder / "probe.wav", audio_test::wav_bytes({.rate = 22050, .seconds = 0.5}));
    AudioSystem audio;
    ASSERT_TRUE(audio.init(0, 44100, ClockMode::RealTime));
    ChannelHandle playing = audio.open_file(folder / "song.wav");
    ASSERT_TRUE(audio.play(playing, true));

    std::atomic<bool> stop{false};
    std::atomic<int> probes{0};
    std::thread scan([&] {
        while (!stop) {
            ChannelHandle ch = audio.open_file(folder / "probe.wav");
            EXPECT_EQ(audio.length_bytes(ch), 44100);
            audio.free(ch);
            EXPECT_EQ(audio.probe_duration(folder / "probe.wav"), 0.5);
            ++probes;
        }
    });
    std::vector<float> spectrum(512), samples(1326);
    for (int i = 0; i < 200; ++i) {
        EffectHandle echo = audio.add_effect(playing, EffectKind::Echo, 1);
        audio.set_effect_params(echo, EchoParams{50, 20, 30, 40, 1});
        audio.set_volume(playing, (i % 10) / 10.f);
        audio.set_playback_rate(playing, i % 2 ? 0 : 48000);
        audio.spectrum(playing, spectrum.data(), 1024);
        audio.sample_data(playing, samples.data(), 1326);
        int left, right;
        audio.levels(playing, left, right);
        EXPECT_GE(audio.position_bytes(playing), 0);
        audio.remove_effect(playing, echo);
        if (i % 50 == 0) audio.set_position_bytes(playing, 0);
        if (audio.activity(playing) == Activity::Stopped) audio.play(playing, true);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    stop = true;
    scan.join();
    EXPECT_GT(probes, 0);
    ASSERT_TRUE(audio.play(playing, true));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (audio.position_bytes(playing) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(audio.position_bytes(playing), 0) << "the output thread keeps mixing";
    EXPECT_TRUE(audio.shutdown());
}

// The UI thread removes syncs, and frees channels with syncs, while the
// output thread fires them; each procedure's context goes right after.
TEST(ThreadedUse, NoSyncRunsAfterItsRemovalOrItsChannelsFree) {
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "song.wav", audio_test::wav_bytes({.seconds = 2.0}));
    AudioSystem audio;
    ASSERT_TRUE(audio.init(0, 44100, ClockMode::RealTime));
    ChannelHandle kept = audio.open_file(folder / "song.wav");
    ASSERT_TRUE(audio.play(kept, true));
    for (int i = 0; i < 100; ++i) {
        bool free_channel = i % 2 == 1;
        ChannelHandle ch = free_channel ? audio.open_file(folder / "song.wav") : kept;
        if (free_channel) audio.play(ch, true);
        if (audio.activity(ch) == Activity::Stopped) audio.play(ch, true);
        auto calls = std::make_unique<int>(0);
        SyncHandle sync = audio.set_sync(ch, SyncKind::Position, 0, [counter = calls.get()](SyncHandle, ChannelHandle) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // a procedure that takes its time
            ++*counter;
        });
        std::this_thread::sleep_for(std::chrono::microseconds(100 * (i % 20)));
        EXPECT_TRUE(free_channel ? audio.free(ch) : audio.remove_sync(ch, sync));
        calls.reset();
    }
    EXPECT_TRUE(audio.shutdown());
}

// Silence, with one read that takes two seconds, as a stalled download or a
// slow disk would.
class StallingDecoder final : public Decoder {
public:
    explicit StallingDecoder(std::atomic<bool>& stalled) : stalled_(stalled) {}
    int rate() const override { return 44100; }
    int channels() const override { return 2; }
    int64_t length_frames() const override { return -1; }
    int read(float* stereo, int frames) override {
        if (++reads_ == 3) {
            stalled_ = true;
            std::this_thread::sleep_for(std::chrono::seconds(2));
            stalled_ = false;
        }
        std::fill(stereo, stereo + 2 * frames, 0.f);
        return frames;
    }
    bool seek(int64_t) override { return true; }

private:
    std::atomic<bool>& stalled_;
    int reads_ = 0;
};

TEST(ThreadedUse, QueriesDoNotWaitForASlowRead) {
    AudioSystem audio;
    ASSERT_TRUE(audio.init(0, 44100, ClockMode::RealTime));
    std::atomic<bool> stalled{false};
    ChannelHandle ch = audio.open_decoder(std::make_unique<StallingDecoder>(stalled));
    ASSERT_TRUE(audio.play(ch, true));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stalled && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(stalled);
    auto started = std::chrono::steady_clock::now();
    EXPECT_GE(audio.position_bytes(ch), 0);
    int left = 0, right = 0;
    EXPECT_TRUE(audio.levels(ch, left, right));
    EXPECT_EQ(audio.activity(ch), Activity::Playing);
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_LT(waited, std::chrono::seconds(1)) << "the read takes two";
    EXPECT_TRUE(audio.shutdown());
}

}  // namespace

}  // namespace platform
