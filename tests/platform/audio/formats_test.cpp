// Every format the ffmpeg tool can encode here opens, measures and plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "platform/audio/audio_fixtures.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/byte_source.h"
#include "platform/audio/decoder.h"

namespace platform {
using audio_test::Tone;

namespace {

struct Format {
    const char* file;
    const char* options;
    double length_tolerance_s;  // negative: the container does not say
};

// Names the case in test listings (instead of its raw bytes).
void PrintTo(const Format& format, std::ostream* out) { *out << format.file; }

const Format formats[] = {
    {"tone.wav", nullptr, 0},
    {"tone.flac", "", 0},
    {"tone.mp3", "", 0.06},
    {"tone.ogg", "", 0.03},
    {"tone.m4a", "", 0.06},
    {"tone.mp4", "", 0.06},
    {"alac.m4a", "-c:a alac", 0},
    {"tone.wma", "", 0.1},
    {"tone.aiff", "", 0},
    {"tone.au", "", 0},
    {"tone.tta", "", 0},
    {"tone.wv", "", 0},
    {"tone.opus", "", 0.03},
    {"tone.ac3", "", 0.06},
    {"tone.mp2", "", 0.06},
    {"tone.caf", "", 0},
    {"tone.mka", "", 0.03},
    {"tone.rm", "-ar 8000 -ac 1 -c:a real_144", -1},
    {"tone.spx", "-ar 16000 -ac 1", 0.1},
    {"tone.gsm", "-ar 8000 -ac 1", 0.1},
};

class FormatsTest : public ::testing::TestWithParam<Format> {};

TEST_P(FormatsTest, OpensMeasuresAndPlaysTheTone) {
    const Format& format = GetParam();
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "tone.wav", audio_test::wav_bytes(Tone{.seconds = 1.0, .frequency_hz = 1000}));
    auto path = folder / format.file;
    if (format.options) {
        ASSERT_TRUE(audio_test::convert(folder / "tone.wav", path, format.options));
    }
    AudioSystem audio;
    // With no extension the bytes alone decide, as they did for every probe
    // before the extension's demuxer was tried first.
    const auto unnamed = folder / "contents only";
    std::filesystem::copy_file(path, unnamed);
    EXPECT_EQ(audio.probe_duration(path), audio.probe_duration(unnamed));
    ASSERT_TRUE(audio.init(0, 44100, ClockMode::Manual));
    ChannelHandle ch = audio.open_file(path);
    ASSERT_NE(ch, 0u);
    if (format.length_tolerance_s >= 0) {
        double seconds = audio.bytes_to_seconds(ch, audio.length_bytes(ch));
        EXPECT_NEAR(seconds, 1.0, format.length_tolerance_s + 1e-9);
        EXPECT_EQ(audio.probe_duration(path), seconds);
    } else {
        EXPECT_EQ(audio.length_bytes(ch), -1);
        EXPECT_FALSE(audio.probe_duration(path).has_value());
    }
    ASSERT_TRUE(audio.play(ch, true));
    audio.advance_ms(500);
    float spectrum[512];
    ASSERT_EQ(audio.spectrum(ch, spectrum, 1024), 2048);
    float rate = *audio.playback_rate(ch);
    double peak_hz = (std::max_element(spectrum + 1, spectrum + 512) - spectrum) * rate / 1024;
    EXPECT_NEAR(peak_hz, 1000, 2 * rate / 1024);
    audio.advance_ms(700);
    EXPECT_EQ(audio.activity(ch), Activity::Stopped);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatsTest, ::testing::ValuesIn(formats), [](const auto& info) {
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

// The probe tries the demuxer a file's extension names first; a file whose
// name says another format still measures as its contents.
TEST(ProbeDuration, AMisnamedFileMeasuresAsItsContents) {
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "tone.wav", audio_test::wav_bytes(Tone{.seconds = 1.0, .frequency_hz = 1000}));
    struct Case {
        const char* file;
        const char* named;
    };
    const Case cases[] = {
        {"tone.wav", "wav.mp3"},  {"tone.flac", "flac.wav"}, {"tone.mp3", "mp3.flac"},
        {"tone.ogg", "ogg.m4a"},  {"tone.m4a", "m4a.ogg"},   {"tone.wma", "wma.mka"},
        {"tone.mp3", "mp3.aac"},  {"tone.wav", "wav.xyz"},   {"tone.mp3", "MP3 UPPER.MP3"},
    };
    AudioSystem audio;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        if (!std::filesystem::exists(folder / c.file)) {
            ASSERT_TRUE(audio_test::convert(folder / "tone.wav", folder / c.file));
        }
        std::filesystem::copy_file(folder / c.file, folder / c.named);
        const std::optional<double> seconds = audio.probe_duration(folder / c.file);
        ASSERT_TRUE(seconds.has_value());
        EXPECT_NEAR(*seconds, 1.0, 0.1);
        EXPECT_EQ(audio.probe_duration(folder / c.named), seconds);
    }
}

// A WAV without samples is empty, never of unknown length: it opens with
// length 0 or not at all, and its probe says 0 or nothing.
TEST(EmptyWav, HasLengthZeroOrDoesNotOpen) {
    const std::string header = audio_test::wav_header(44100, 2, 0);
    struct Case {
        const char* rule;
        std::string bytes;
    };
    const Case cases[] = {
        {"a data chunk of 0 bytes", header},
        {"no data chunk", header.substr(0, header.size() - 8)},
        {"a data chunk whose bytes are missing", audio_test::wav_header(44100, 2, 4000)},
    };
    AudioSystem audio;
    ASSERT_TRUE(audio.init(0, 44100, ClockMode::Manual));
    audio_test::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        audio_test::write_bytes(folder / "empty.wav", c.bytes);
        for (ChannelHandle ch : {audio.open_file(folder / "empty.wav"), audio.open_memory(c.bytes)}) {
            if (ch == 0) continue;
            EXPECT_EQ(audio.length_bytes(ch), 0);
            EXPECT_EQ(audio.bytes_to_seconds(ch, audio.length_bytes(ch)), 0.0);
            audio.free(ch);
        }
        const std::optional<double> probed = audio.probe_duration(folder / "empty.wav");
        if (probed) {
            EXPECT_EQ(*probed, 0.0);
        }
    }
}

// Seeks land on the exact frame, for every lossless container.
TEST(DecoderSeek, LandsOnTheExactFrame) {
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "ramp.wav", audio_test::ramp_wav_bytes(44100, 44100));
    ASSERT_TRUE(audio_test::convert(folder / "ramp.wav", folder / "ramp.flac"));
    for (const char* name : {"ramp.wav", "ramp.flac"}) {
        SCOPED_TRACE(name);
        auto decoder = open_ffmpeg_decoder(open_file_source(folder / name, 0));
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder->length_frames(), 44100);
        for (int64_t target : {30000, 1234, 0, 44099}) {
            ASSERT_TRUE(decoder->seek(target));
            float frame[2];
            ASSERT_EQ(decoder->read(frame, 1), 1);
            EXPECT_EQ(static_cast<int64_t>(std::lround(frame[0] * 32768)), target % 32768) << target;
        }
    }
}

// The samples a decoder gives are the same whatever the size of its reads: a
// read that holds whole decoded frames gets them converted straight into it,
// a small one through the decoder's own buffer.
TEST(DecoderReads, GiveTheSameSamplesWhateverTheirSize) {
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "tone.wav", audio_test::wav_bytes(Tone{.seconds = 1.0}));
    audio_test::write_bytes(folder / "mono.wav",
                            audio_test::wav_bytes(Tone{.rate = 22050, .channels = 1, .seconds = 1.0}));
    const struct {
        const char* file;
        const char* options;
    } cases[] = {
        {"tone.wav", nullptr},
        {"mono.wav", nullptr},
        {"tone.flac", ""},
        {"deep.flac", "-ar 48000 -sample_fmt s32"},
        {"tone.mp3", ""},
        {"tone.ogg", ""},
        {"float.wav", "-c:a pcm_f32le"},
        {"six.wav", "-ac 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.options) {
            ASSERT_TRUE(audio_test::convert(folder / "tone.wav", folder / c.file, c.options));
        }
        const auto decode = [&](const std::vector<int>& sizes) {
            auto decoder = open_ffmpeg_decoder(open_file_source(folder / c.file, 0));
            EXPECT_TRUE(decoder);
            std::vector<float> samples;
            if (!decoder) return samples;
            std::vector<float> buffer(2 * 20000);
            for (size_t k = 0;; ++k) {
                const int n = decoder->read(buffer.data(), sizes[k % sizes.size()]);
                if (n <= 0) break;
                samples.insert(samples.end(), buffer.begin(), buffer.begin() + 2 * n);
            }
            return samples;
        };
        const std::vector<float> whole = decode({20000});
        ASSERT_GT(whole.size(), 2u * 20000);
        EXPECT_EQ(decode({1, 7, 1024}), whole);
        EXPECT_EQ(decode({4096, 333, 8192, 5000}), whole);
    }
}

// A stereo WAV of random 16-bit samples, the two extremes among them.
std::string noise_wav_bytes(int rate, int channels, int frames) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::string out = audio_test::wav_header(rate, channels, static_cast<uint32_t>(frames * channels * 2));
    for (int i = 0; i < frames * channels; ++i) {
        const int v = i == 0 ? -32768 : i == 1 ? 32767 : sample(random);
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    return out;
}

// A seek into a FLAC many packets long gives the samples the whole decoding
// has there: finding the frame reads the stream in the demuxer's packets.
// Seeks into the last second, where this FLAC has no frame to go to, and
// to its very last frame give them too.
TEST(DecoderSeek, InALongFlacGivesTheSamplesOfTheWholeDecoding) {
    audio_test::TempFolder folder;
    constexpr int64_t length = 20 * 44100;
    audio_test::write_bytes(folder / "noise.wav", noise_wav_bytes(44100, 2, length));
    ASSERT_TRUE(audio_test::convert(folder / "noise.wav", folder / "noise.flac"));
    auto decoder = open_ffmpeg_decoder(open_file_source(folder / "noise.flac", 0));
    ASSERT_TRUE(decoder);
    std::vector<float> whole(2 * (length + 4096));
    int64_t decoded = 0;
    for (int n; (n = decoder->read(whole.data() + 2 * decoded, 4096)) > 0;) decoded += n;
    ASSERT_EQ(decoded, length);
    for (int64_t target : {int64_t{700001}, int64_t{3}, length - 50000, int64_t{441000}, length - 5000, int64_t{123457}, length - 1}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(decoder->seek(target));
        std::vector<float> read(2 * 4096);
        const int n = decoder->read(read.data(), 4096);
        ASSERT_EQ(n, std::min<int64_t>(4096, length - target));
        EXPECT_TRUE(std::equal(read.begin(), read.begin() + 2 * n, whole.begin() + 2 * target));
    }
}

std::vector<float> floats_in(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The decoder's stereo floats are those of the ffmpeg tool's own conversion,
// bit for bit, for every sample format the decoders give and for mono,
// surround and other rates.
TEST(DecoderReads, GiveTheFfmpegToolsStereoFloatsBitForBit) {
    audio_test::TempFolder folder;
    const struct {
        const char* file;
        int rate, channels;
        const char* options;
    } cases[] = {
        {"s16.wav", 44100, 2, nullptr},
        {"s16.flac", 44100, 2, ""},
        {"s32.flac", 48000, 2, "-sample_fmt s32"},
        {"s16p.m4a", 44100, 2, "-c:a alac"},
        {"s32p.m4a", 96000, 2, "-c:a alac -sample_fmt s32p"},
        {"wavpack.wv", 44100, 2, ""},
        {"flt.wav", 22050, 2, "-c:a pcm_f32le"},
        {"fltp.mp3", 44100, 2, ""},
        {"fltp.ogg", 48000, 2, ""},
        {"u8.wav", 8000, 2, "-c:a pcm_u8"},
        {"mono.flac", 44100, 1, ""},
        {"six.flac", 48000, 6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto source = folder / (std::string(c.file) + ".source.wav");
        audio_test::write_bytes(source, noise_wav_bytes(c.rate, c.channels, c.rate / 5));
        const auto file = c.options ? folder / c.file : source;
        if (c.options) {
            ASSERT_TRUE(audio_test::convert(source, file, c.options));
        }
        ASSERT_TRUE(audio_test::convert(file, folder / "tool.f32", "-f f32le -ac 2"));
        const std::vector<float> expected = floats_in(folder / "tool.f32");
        auto decoder = open_ffmpeg_decoder(open_file_source(file, 0));
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder->rate(), c.rate);
        std::vector<float> decoded(expected.size() + 2 * 4096);
        size_t at = 0;
        for (int n; at + 2 * 4096 <= decoded.size() && (n = decoder->read(decoded.data() + at, 4096)) > 0;)
            at += 2 * static_cast<size_t>(n);
        decoded.resize(at);
        ASSERT_EQ(decoded.size(), expected.size());
        EXPECT_EQ(std::memcmp(decoded.data(), expected.data(), decoded.size() * sizeof(float)), 0);
    }
}

int thread_count() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}));
}

// Decoding runs on the thread that reads: no decoder starts a pool of its own,
// whose threads would wake for every packet.
TEST(DecoderReads, StartNoThreadsOfTheirOwn) {
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "tone.wav", audio_test::wav_bytes(Tone{.seconds = 2.0}));
    for (const char* file : {"tone.flac", "tone.mp3", "tone.ogg", "tone.m4a"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(audio_test::convert(folder / "tone.wav", folder / file));
        const int before = thread_count();
        auto decoder = open_ffmpeg_decoder(open_file_source(folder / file, 0));
        ASSERT_TRUE(decoder);
        std::vector<float> buffer(2 * 8192);
        ASSERT_GT(decoder->read(buffer.data(), 8192), 0);
        EXPECT_EQ(thread_count(), before);
    }
}

// Damaged frames are skipped as the ffmpeg tool skips them; damage throughout
// still ends the stream.
TEST(DamagedMedia, DecodingSkipsDamagedFramesAndGoesOn) {
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "tone.wav", audio_test::wav_bytes(Tone{.seconds = 3.0}));
    ASSERT_TRUE(audio_test::convert(folder / "tone.wav", folder / "tone.flac"));
    std::ifstream file(folder / "tone.flac", std::ios::binary);
    const std::string intact((std::istreambuf_iterator<char>(file)), {});
    constexpr int64_t length = 3 * 44100;
    constexpr int64_t flac_frame = 4608;  // the encoder's largest block
    struct Case {
        const char* rule;
        size_t first, step, count;  // flips `count` bytes, one each `step` from `first`
        int64_t min_frames, max_frames;
    };
    const size_t middle_frame = intact.find("\xFF\xF8", intact.size() / 2);  // a frame header's sync code
    ASSERT_NE(middle_frame, std::string::npos);
    for (const Case& c :
         {Case{"a frame header in the middle", middle_frame, 1, 3, length - 2 * flac_frame, length},
          Case{"one byte in each of many frames", 8192, 1000, (intact.size() - 8192) / 1000, 0, 2 * 44100}}) {
        SCOPED_TRACE(c.rule);
        std::string damaged = intact;
        for (size_t i = 0; i < c.count; ++i) damaged[c.first + i * c.step] ^= '\xFF';
        auto decoder = open_ffmpeg_decoder(make_memory_source(damaged, 0));
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder->length_frames(), length);
        std::vector<float> frames(2 * 4096);
        int64_t decoded = 0;
        for (int n; (n = decoder->read(frames.data(), 4096)) > 0;) decoded += n;
        EXPECT_GE(decoded, c.min_frames);
        EXPECT_LE(decoded, c.max_frames);
    }
}

}  // namespace

}  // namespace platform
