// The one "mm:ss" text of a duration or a position: song lengths, the progress
// labels, the lyric drag label. Pure; any thread.
#pragma once

#include <string>

// Whole seconds (truncated) as minutes ":" seconds, each at least two digits;
// minutes are not limited (7507 s gives "125:07"). An unknown (NaN) or
// negative time gives "00:00".
std::string format_mmss(double seconds);
