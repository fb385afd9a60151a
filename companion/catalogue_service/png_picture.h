// Pictures the service draws itself: a record-sleeve picture whose colours
// follow from a seed text, encoded as PNG. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace catalogue {

// A `size` x `size` RGB PNG; the same seed always gives the same bytes.
std::string draw_picture_png(std::string_view seed, int size = 240);

}  // namespace catalogue
