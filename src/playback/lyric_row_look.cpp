#include "playback/lyric_row_look.h"

namespace {

constexpr ColourValue yellow = 0x00FFFF;  // BGR

LyricRowLook faded(int32_t alpha) { return {LyricRowStyle::Line, make_argb(white_colour_value, alpha)}; }

}  // namespace

LyricRowLook lyric_row_look(int32_t y, int32_t view_height, bool is_current) {
    if (y < 10) return faded(20);
    if (y < 20) return faded(50);
    if (y < 30) return faded(80);
    if (y > view_height - 20) return faded(10);
    if (y > view_height - 35) return faded(40);
    if (y > view_height - 50) return faded(50);
    if (is_current) return {LyricRowStyle::Current, make_argb(yellow)};
    return {LyricRowStyle::Line, make_argb(white_colour_value)};
}
