// The program's own copy of a lyric the catalogue gave: written to the place
// the lyric reader looks for it (lyric_places), and only when the reader
// would read it back. Used by the song resolver and the lyric search window.
// Any thread.
#pragma once

#include <string_view>

// `title` and `lyric` are the program's texts (GB18030). Creates the lyric
// folder when missing. False, and nothing written, for an empty lyric or one
// over the reader's limit (max_lyric_file_bytes); false when the write fails.
bool store_lyric_copy(std::string_view title, std::string_view lyric);
