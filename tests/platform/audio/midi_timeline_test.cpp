#include "platform/audio/midi_timeline.h"

#include <gtest/gtest.h>

using platform::read_midi_timeline;

namespace {

std::string be(uint32_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

std::string file(uint16_t division, const std::vector<std::string>& tracks) {
    std::string out = "MThd" + be(6, 4) + be(1, 2) + be(static_cast<uint32_t>(tracks.size()), 2) + be(division, 2);
    for (const auto& track : tracks) out += "MTrk" + be(static_cast<uint32_t>(track.size()), 4) + track;
    return out;
}

const std::string end_of_track("\x00\xFF\x2F\x00", 4);
std::string tempo(std::string delta, uint32_t microseconds) { return delta + "\xFF\x51\x03" + be(microseconds, 3); }

TEST(MidiTimeline, LengthFollowsEveryTempoChangeOfEveryTrack) {
    struct Case {
        const char* rule;
        std::string bytes;
        double seconds;
    };
    const std::string note_960("\x00\x90\x3C\x64\x87\x40\x80\x3C\x40", 9);  // on at 0, off at 960
    const Case cases[] = {
        {"120 bpm until told", file(480, {note_960 + end_of_track}), 1.0},
        {"a tempo at tick 0", file(480, {tempo(std::string(1, '\0'), 1000000) + note_960 + end_of_track}), 2.0},
        {"a change half-way, in another track",
         file(480, {tempo(std::string(1, '\0'), 500000) + tempo("\x83\x60", 250000) + end_of_track,
                    note_960 + end_of_track}),
         0.75},
        {"running status", file(480, {std::string("\x00\x90\x3C\x64\x83\x60\x3C\x00", 8) + end_of_track}), 0.5},
        {"SMPTE 25 fps, 40 ticks a frame",
         file(0xE728, {std::string("\x00\x90\x3C\x64\x87\x68\x80\x3C\x40", 9) + end_of_track}), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto timeline = read_midi_timeline(c.bytes);
        ASSERT_TRUE(timeline.has_value());
        EXPECT_DOUBLE_EQ(timeline->length_seconds(), c.seconds);
    }
}

TEST(MidiTimeline, TickAtASecondInvertsTheTempoMap) {
    auto timeline =
        read_midi_timeline(file(480, {tempo(std::string(1, '\0'), 500000) + tempo("\x83\x60", 250000) + end_of_track}));
    ASSERT_TRUE(timeline.has_value());
    EXPECT_EQ(timeline->tick_at(0.25), 240);
    EXPECT_EQ(timeline->tick_at(0.5), 480);
    EXPECT_EQ(timeline->tick_at(0.625), 720);
}

TEST(MidiTimeline, DamagedFilesGiveNothing) {
    std::string good = file(480, {std::string("\x00\x90\x3C\x64", 4) + end_of_track});
    const std::string cases[] = {
        "",
        "MThd",
        good.substr(0, 14),                                   // a track announced, none there
        good.substr(0, good.size() - 2),                      // a track shorter than its length
        file(0, {end_of_track}),                              // division 0
        file(480, {std::string("\x00\x3C\x64", 3)}),          // data with no status to run on
        file(480, {std::string("\x00\xFF\x51\x7F", 4)}),      // meta longer than the track
        file(480, {std::string("\xFF\xFF\xFF\xFF\xFF", 5)}),  // a delta of more than four bytes
    };
    for (const auto& bytes : cases) EXPECT_FALSE(read_midi_timeline(bytes).has_value()) << bytes.size();
}

}  // namespace
