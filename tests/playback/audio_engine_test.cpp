#include "playback/audio_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/code_page.h"

using platform::Activity;
using platform::ClockMode;

namespace {

std::string wav(int frames, double amplitude = 0.1, double frequency_hz = 1000) {
    auto put = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string out = "RIFF";
    put(out, 36 + frames * 4, 4);
    out += "WAVEfmt ";
    put(out, 16, 4), put(out, 1, 2), put(out, 2, 2), put(out, 44100, 4), put(out, 176400, 4), put(out, 4, 2),
        put(out, 16, 2);
    out += "data";
    put(out, frames * 4, 4);
    for (int i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * frequency_hz * i / 44100)));
        put(out, static_cast<uint16_t>(v), 2), put(out, static_cast<uint16_t>(v), 2);
    }
    return out;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("engine_test_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(system.init(0, 44100, ClockMode::Manual));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The path as the program holds it: GB18030 bytes.
    std::string write(const std::string& utf8_name, const std::string& bytes) {
        std::ofstream(folder / utf8_name, std::ios::binary) << bytes;
        return platform::utf8_to_gb18030((folder / utf8_name).string());
    }

    std::filesystem::path folder;
    platform::AudioSystem system;
    AudioEngine engine{system};
};

TEST_F(AudioEngineTest, OpenStreamChoosesPathThenBytesThenUrl) {
    std::string one_second = write("歌曲.wav", wav(44100));
    std::string half_second = wav(22050);
    std::string missing = platform::utf8_to_gb18030((folder / "missing.wav").string());
    struct Case {
        const char* rule;
        std::string path, bytes, url;
        int64_t length;  // 0: no channel
    };
    const Case cases[] = {
        {"nothing given", "", "", "", 0},
        {"existing path wins over bytes and URL", one_second, half_second, "http://127.0.0.1:9/x.mp3", 176400},
        {"bytes win over the URL", missing, half_second, "http://127.0.0.1:9/x.mp3", 88200},
        {"missing path, no bytes, no URL", missing, "", "", 0},
        {"a URL that is not http", missing, "", "file:///etc/passwd", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto ch = engine.open_stream(c.path, c.bytes, c.url);
        EXPECT_EQ(ch != 0, c.length != 0);
        if (ch) {
            EXPECT_EQ(engine.length_bytes(ch), c.length);
        }
        engine.free_stream(ch);
    }
}

TEST_F(AudioEngineTest, PlayOfChannelZeroResetsTheFieldsAndFails) {
    auto ch = engine.open_stream(write("a.wav", wav(4410)));
    engine.add_eq_bands(ch);
    engine.add_echo(ch);
    EXPECT_NE(engine.eq_fx(36), 0u);
    EXPECT_FALSE(engine.play(0, 1));
    for (int i = 1; i <= 36; ++i) EXPECT_EQ(engine.eq_fx(i), 0u);
    EXPECT_EQ(engine.echo_fx(), 0u);
    EXPECT_EQ(engine.base_freq(), 0);
}

TEST_F(AudioEngineTest, BitrateIsFileSizeOverDuration) {
    std::string bytes = wav(44100);
    auto ch = engine.open_stream(write("a.wav", bytes));
    EXPECT_FLOAT_EQ(engine.bitrate_kbps(ch), static_cast<float>(bytes.size() / 125.5));
    EXPECT_EQ(engine.bitrate_kbps(0), 0.f);
    auto empty = engine.open_stream(write("empty.wav", wav(0)));
    ASSERT_NE(empty, 0u);
    ASSERT_EQ(engine.length_bytes(empty), 0) << "a header without data is empty";
    EXPECT_EQ(engine.bitrate_kbps(empty), 0.f) << "no duration: no rate, never a division by zero";
}

TEST_F(AudioEngineTest, VolumeAndSpeedAttributes) {
    auto ch = engine.open_stream(write("a.wav", wav(44100)));
    ASSERT_TRUE(engine.set_volume(ch, 50));
    EXPECT_FLOAT_EQ(engine.volume_attribute(ch), 0.5f);
    ASSERT_TRUE(engine.set_pan(ch, -6));
    EXPECT_FLOAT_EQ(*system.pan(ch), -0.4f) << "the slider's 31 steps stay 31 balances";
    ASSERT_TRUE(engine.set_pan(ch, 15));
    EXPECT_FLOAT_EQ(*system.pan(ch), 1.f);
    EXPECT_TRUE(engine.slide_speed(ch, 1.5f));
    EXPECT_FLOAT_EQ(engine.frequency_attribute(ch), 44100) << "no base remembered: the default rate";
    EXPECT_EQ(engine.remember_frequency(ch), 44100);
    EXPECT_TRUE(engine.slide_speed(ch, 1.5f));
    EXPECT_FLOAT_EQ(engine.frequency_attribute(ch), 66150);
    engine.remove_effects(ch);
    EXPECT_FLOAT_EQ(engine.frequency_attribute(ch), 44100) << "switching effects off restores the speed";
    EXPECT_EQ(engine.frequency_attribute(0), 0.f);
    EXPECT_FALSE(engine.slide_speed(0, 1.5f));
}

TEST_F(AudioEngineTest, EachEffectKindIsOneSlotPerChannel) {
    auto ch = engine.open_stream(write("a.wav", wav(44100)));
    auto first = engine.add_echo(ch);
    auto second = engine.add_echo(ch);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_FALSE(system.effect_params(first).has_value()) << "the first echo was replaced";
    EXPECT_TRUE(engine.remove_echo(ch));
    EXPECT_FALSE(system.effect_params(second).has_value());
    EXPECT_EQ(engine.echo_fx(), 0u);

    engine.add_eq_bands(ch);
    auto band = engine.eq_fx(1);
    engine.add_eq_bands(ch);
    EXPECT_FALSE(system.effect_params(band).has_value()) << "a second bank replaces the first";

    engine.apply_effect_chain(ch);
    EXPECT_NE(engine.reverb_fx(), 0u);
    EXPECT_NE(engine.chorus_fx(), 0u);
    EXPECT_NE(engine.flanger_fx(), 0u);
    EXPECT_EQ(engine.base_freq(), 44100);
    auto echo = engine.echo_fx();
    engine.remove_effects(ch);
    EXPECT_EQ(engine.reverb_fx(), 0u);
    EXPECT_TRUE(system.effect_params(echo).has_value()) << "the echo stays";
}

TEST_F(AudioEngineTest, FreeingAnotherStreamKeepsThePlayingChannelsEffects) {
    std::string path = write("a.wav", wav(44100));
    auto playing = engine.open_stream(path);
    engine.add_eq_bands(playing);
    engine.remember_frequency(playing);
    auto probe = engine.open_stream(path);
    ASSERT_TRUE(engine.free_stream(probe));
    EXPECT_EQ(engine.base_freq(), 44100);
    EXPECT_NE(engine.eq_fx(1), 0u);
    EXPECT_TRUE(engine.set_eq_band(playing, 1, {80, 20, 6}));
    ASSERT_TRUE(engine.free_stream(playing));
    EXPECT_EQ(engine.base_freq(), 0);
    EXPECT_EQ(engine.eq_fx(1), 0u);
}

TEST_F(AudioEngineTest, ParameterRecordsOutOfRangeAreRefused) {
    auto ch = engine.open_stream(write("a.wav", wav(44100)));
    engine.add_echo(ch);
    EXPECT_TRUE(engine.set_echo_params(ch, {100, 10, 25, 50, 1}));
    EXPECT_FALSE(engine.set_echo_params(ch, {50, 1000, 500, 400, 1}));
    EXPECT_FALSE(engine.set_echo_params(0, {100, 10, 25, 50, 1}));
    engine.add_reverb(ch);
    EXPECT_TRUE(engine.set_reverb_params(ch, {0, -96, 10, 0.1f}));
    EXPECT_FALSE(engine.set_reverb_params(ch, {0, 0, 0, 0.1f}));
    EXPECT_FLOAT_EQ(engine.reverb_parameters(ch).reverb_mix_db, -96);
    EXPECT_FALSE(engine.set_eq_band(ch, 37, {}));
}

TEST_F(AudioEngineTest, Id3v1FieldsAreTheBlocksGb18030Texts) {
    std::array<uint8_t, 128> block{};
    auto put = [&](size_t at, const std::string& bytes) { std::copy(bytes.begin(), bytes.end(), block.begin() + at); };
    put(0, "TAG");
    put(3, platform::utf8_to_gb18030("东风破 "));
    put(33, platform::utf8_to_gb18030("周  "));
    put(63, "Album");
    put(93, "2003");
    put(97, "note");
    block[127] = 13;
    std::string tagged = wav(4410) + std::string(block.begin(), block.end());
    auto ch = engine.open_stream(write("tagged.wav", tagged));
    TrackTags tags;
    ASSERT_TRUE(engine.read_id3v1(ch, tags));
    EXPECT_EQ(tags.tag, "TAG");
    EXPECT_EQ(tags.title, platform::utf8_to_gb18030("东风破 ")) << "trailing blanks stay";
    EXPECT_EQ(tags.artist, platform::utf8_to_gb18030("周  "));
    EXPECT_EQ(tags.album, "Album");
    EXPECT_EQ(tags.year, "2003");
    EXPECT_EQ(tags.comment, "note");
    EXPECT_EQ(tags.genre, "\x0d");

    auto plain = engine.open_stream(write("plain.wav", wav(4410)));
    TrackTags untouched;
    untouched.title = "keep";
    EXPECT_FALSE(engine.read_id3v1(plain, untouched));
    EXPECT_EQ(untouched.title, "keep");
    TrackTags fallback = engine.read_tags(plain);
    EXPECT_EQ(fallback.title, platform::utf8_to_gb18030("无标题"));
    EXPECT_EQ(fallback.artist, platform::utf8_to_gb18030("未知艺术家"));
}

TEST_F(AudioEngineTest, ActivityThroughPlayPauseEndAndFree) {
    auto ch = engine.open_stream(write("a.wav", wav(22050)));
    ASSERT_TRUE(engine.play(ch, 1));
    EXPECT_EQ(engine.activity(ch), 1);
    system.advance_ms(100);
    EXPECT_EQ(engine.position_bytes(ch), 17640);
    EXPECT_TRUE(engine.pause(ch));
    EXPECT_EQ(engine.activity(ch), 3);
    EXPECT_TRUE(engine.play(ch, 0));
    system.advance_ms(450);
    EXPECT_EQ(engine.activity(ch), 0);
    EXPECT_TRUE(engine.set_position(ch, 0));
    EXPECT_TRUE(engine.stop_and_free(ch));
    EXPECT_FALSE(engine.stop_and_free(ch));
    EXPECT_FALSE(engine.play(ch, 1));
    EXPECT_EQ(engine.activity(ch), 0);
    EXPECT_LT(engine.bytes_to_seconds(ch, 100), 0);
    EXPECT_EQ(engine.sample_data(0, nullptr, 4), 0);
}

TEST_F(AudioEngineTest, EqBandAtTheToneRaisesItsLevelByTheGain) {
    auto ch = engine.open_stream(write("a.wav", wav(44100, 0.1)));
    ASSERT_TRUE(engine.play(ch, 1));
    system.advance_ms(200);
    int left = 0, right = 0;
    ASSERT_EQ(engine.channel_levels(ch, left, right), 1);
    EXPECT_NEAR(left, 3277, 40);
    engine.add_eq_bands(ch);
    ASSERT_TRUE(engine.set_eq_band(ch, 11, {1000, 20, 12}));
    system.advance_ms(200);
    ASSERT_EQ(engine.channel_levels(ch, left, right), 1);
    EXPECT_NEAR(20 * std::log10(left / 3277.0), 12, 0.5);
    EXPECT_EQ(engine.channel_levels(0, left, right), 0);
    EXPECT_EQ(left, -1);
}

TEST(AudioEngineGlobal, ExistsAndCloneCopiesTheFields) {
    AudioEngine copy(audio_engine);
    EXPECT_EQ(copy.base_freq(), 0);
    EXPECT_EQ(&copy.system(), &audio_engine.system());
    audio_engine.reserved_operation(7);
}

}  // namespace

namespace {

// The folder scan measures files on its own thread while the UI thread
// plays and changes effects: the playing channel keeps its bands and base.
TEST_F(AudioEngineTest, ScanningBesidePlaybackLeavesThePlayingChannelAlone) {
    std::string song = write("song.wav", wav(44100));
    std::string scanned = write("scanned.wav", wav(22050));
    auto playing = engine.open_stream(song);
    ASSERT_TRUE(engine.play(playing, 1));
    std::atomic<bool> stop{false};
    std::thread scan([&] {
        while (!stop) {
            auto ch = engine.open_stream(scanned);
            EXPECT_DOUBLE_EQ(engine.bytes_to_seconds(ch, engine.length_bytes(ch)), 0.5);
            engine.free_stream(ch);
        }
    });
    for (int i = 0; i < 100; ++i) {
        engine.apply_effect_chain(playing);
        engine.add_eq_bands(playing);
        engine.set_eq_band(playing, 1 + i % 15, {1000, 20, static_cast<float>(i % 10)});
        engine.slide_speed(playing, 1.25f);
        system.advance_ms(5);
        engine.remove_effects(playing);
    }
    engine.add_eq_bands(playing);
    engine.remember_frequency(playing);
    stop = true;
    scan.join();
    EXPECT_EQ(engine.base_freq(), 44100);
    for (int i = 1; i <= 36; ++i) EXPECT_NE(engine.eq_fx(i), 0u);
    EXPECT_TRUE(engine.set_eq_band(playing, 3, {100, 20, 3}));
}

}  // namespace
