// Cursor and icon files from the skin package.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto cursor = platform::read_cursor_file({data, size});
    if (cursor) {
        for (int frame : cursor->step_frames) {
            if (frame < 0 || static_cast<size_t>(frame) >= cursor->frames.size()) __builtin_trap();
        }
    }
    return 0;
}
