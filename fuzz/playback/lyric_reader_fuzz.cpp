// Feeds arbitrary bytes to the LRC reader, then looks its lines up at a few
// positions: the limits hold, every answer lies in range. The same bytes go
// through the other readers of outside text: character references and the
// file-name rule.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "playback/lyric_reader.h"
#include "playback/lyric_text_edits.h"
#include "playback/lyric_timing.h"
#include "playback/safe_file_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LrcText lrc = read_lrc(bytes);
    if (lrc.lines.size() > max_lyric_lines) __builtin_trap();
    for (const LyricLine& line : lrc.lines)
        if (line.text.to_utf16().size() > max_lyric_line_units) __builtin_trap();
    sort_lyric_lines(lrc.lines);
    const auto n = static_cast<int32_t>(lrc.lines.size());
    for (int32_t ms : {INT32_MIN, -1, 0, 1000, 65000, INT32_MAX}) {
        const LyricLookup found = find_lyric_line(lrc.lines, lrc.offset_ms, ms);
        if (found.index < 0 || found.index > n || (found.sets_next && found.index >= n)) __builtin_trap();
        (void)time_at_scroll_position(lrc.lines, found.index, ms, 30);
    }
    (void)decode_char_refs(bytes);
    const std::string name = safe_file_name(bytes);
    if (name.empty() || name == "." || name == ".." || name.size() > max_safe_file_name_bytes ||
        name.find('/') != name.npos)
        __builtin_trap();
    return 0;
}
