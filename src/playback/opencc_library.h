// OpenCC opened on first use, not at program start: scripts are converted
// only when the user edits a lyric.
#pragma once

#include <opencc/opencc.h>

#include "platform/library_loader.h"

#define PLAYER_OPENCC_FUNCTIONS(X) X(opencc_close) X(opencc_convert_utf8) X(opencc_convert_utf8_free) X(opencc_open)

struct OpenccLibrary {
    PLAYER_OPENCC_FUNCTIONS(PLAYER_LIBRARY_POINTER)
};

// The functions, loaded once by the first caller on any thread and kept for
// the program's life; null when the library or one of the functions is missing.
const OpenccLibrary* opencc_library();
