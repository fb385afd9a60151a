// MIDI files are outside data read by the MIDI plug-in's time line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio/midi_timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto timeline = platform::read_midi_timeline(std::string_view(reinterpret_cast<const char*>(data), size));
    if (timeline) timeline->tick_at(timeline->length_seconds() / 2);
    return 0;
}
