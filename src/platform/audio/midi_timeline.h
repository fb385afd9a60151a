// The time line of a Standard MIDI File: its length and the tick at a given
// second, from the tempo changes of every track. Used by the MIDI decoder
// plug-in, which compiles it in. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

struct MidiTimeline {
    struct Tempo {
        int64_t tick;
        double seconds;           // time at this tick
        double seconds_per_tick;  // from here on
    };
    std::vector<Tempo> tempos;  // sorted by tick, the first at tick 0
    int64_t end_tick = 0;

    double length_seconds() const { return seconds_at(end_tick); }
    double seconds_at(int64_t tick) const;
    int64_t tick_at(double seconds) const;
};

// Nothing for bytes that are not a well-formed file (every length is checked).
std::optional<MidiTimeline> read_midi_timeline(std::string_view bytes);

}  // namespace platform
