// MIDI plays only through the decoder plug-in built beside the program.
#include <gtest/gtest.h>

#include "platform/audio/audio_fixtures.h"
#include "platform/audio/audio_system.h"

namespace platform {

namespace {

const std::filesystem::path plugin = std::filesystem::path(PLAYER_PROGRAM_DIR) / "Plugins" / "cod_midi.so";

// One track at 480 ticks per quarter: a note from tick 0 to 960, with a
// tempo of 120 bpm, or a change to 240 bpm at tick 480 when `faster`.
std::string midi_file(bool faster) {
    std::string track = std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7)        // 500000 us per quarter
                        + std::string("\x00\xC0\x00", 3)                      // piano
                        + std::string("\x00\x90\x3C\x64", 4);                 // note on
    if (faster) track += std::string("\x83\x60\xFF\x51\x03\x03\xD0\x90", 8);  // +480: 250000 us
    track += faster ? std::string("\x83\x60\x80\x3C\x40", 5) : std::string("\x87\x40\x80\x3C\x40", 5);
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string file("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0"
                     "MTrk",
                     18);
    for (int shift : {24, 16, 8, 0}) file.push_back(static_cast<char>((track.size() >> shift) & 0xFF));
    file.append(track);
    return file;
}

TEST(MidiPlugin, MidiOpensOnlyWithThePlugin) {
    audio_test::TempFolder folder;
    audio_test::write_bytes(folder / "song.mid", midi_file(false));
    AudioSystem audio;
    ASSERT_TRUE(audio.init(0, 44100, ClockMode::Manual));
    EXPECT_EQ(audio.open_file(folder / "song.mid"), 0u);
    EXPECT_EQ(audio.load_plugin(folder / "missing.so"), 0u);
    ASSERT_NE(audio.load_plugin(plugin), 0u) << plugin;

    ChannelHandle ch = audio.open_file(folder / "song.mid");
    ASSERT_NE(ch, 0u);
    EXPECT_EQ(audio.length_bytes(ch), 176400);
    ASSERT_TRUE(audio.play(ch, true));
    audio.advance_ms(300);
    int left = 0, right = 0;
    ASSERT_TRUE(audio.levels(ch, left, right));
    EXPECT_GT(left + right, 300) << "the note sounds";
    ASSERT_TRUE(audio.set_position_bytes(ch, 88200));
    audio.advance_ms(400);
    EXPECT_EQ(audio.activity(ch), Activity::Playing);
    audio.advance_ms(200);
    EXPECT_EQ(audio.activity(ch), Activity::Stopped);

    audio_test::write_bytes(folder / "faster.mid", midi_file(true));
    EXPECT_DOUBLE_EQ(*audio.probe_duration(folder / "faster.mid"), 0.75) << "tempo changes count";
    // Other formats still reach FFmpeg.
    audio_test::write_bytes(folder / "tone.wav", audio_test::wav_bytes({.seconds = 0.1}));
    EXPECT_NE(audio.open_file(folder / "tone.wav"), 0u);
}

TEST(MidiPlugin, DamagedMidiFailsToOpen) {
    audio_test::TempFolder folder;
    AudioSystem audio;
    ASSERT_NE(audio.load_plugin(plugin), 0u);
    std::string good = midi_file(false);
    for (size_t cut : {size_t{14}, size_t{22}, good.size() - 3}) {
        audio_test::write_bytes(folder / "cut.mid", good.substr(0, cut));
        ChannelHandle ch = audio.open_file(folder / "cut.mid");
        EXPECT_EQ(ch, 0u) << cut;
    }
}

}  // namespace

}  // namespace platform
