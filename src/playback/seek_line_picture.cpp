#include "playback/seek_line_picture.h"

#include "playback/seek_bar_mapping.h"
#include "widgets/widget_drawing.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr ARGB played_start_colour = 0x64FFFF00;
}  // namespace

void draw_seek_line(platform::Graphics& g, const SeekLineLook& look, int32_t top) {
    constexpr int32_t rows = seek_line_height;
    if (look.buffered != 0) fill_rect(&g, seek_buffered_colour, 0, top, std::min(look.buffered, look.width), rows);
    fill_rect(&g, look.track_colour, 0, top, look.width, rows);
    fill_gradient_round_rect(&g, Rect{0, top, look.played, rows}, played_start_colour, look.played_colour,
                             platform::LinearGradientMode::Horizontal, 0, top, look.played, rows);
}

// Pixel centres on whole coordinates put the line's edges on half rows: its
// first and last rows are half covered and alike, the rows between all alike.
// Two rows are drawn, the others copied from them.
const platform::Surface& SeekLinePicture::picture(const SeekLineLook& look) {
    if (drawn_ == look) return picture_;
    constexpr int32_t edge_row = 0, inner_row = 1, last_row = seek_line_height;
    if (picture_.width() != look.width) picture_ = platform::Surface(look.width, last_row + 1);
    drawn_ = look;
    if (picture_.empty()) return picture_;
    picture_.clear(0);
    {
        platform::Graphics g(picture_);
        g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
        g.set_clip(platform::RectF{0, 0, static_cast<float>(look.width), inner_row + 1});
        draw_seek_line(g, look, 0);
        g.flush();
    }
    const auto row_bytes = static_cast<size_t>(look.width) * sizeof(uint32_t);
    for (int32_t row = inner_row + 1; row < last_row; ++row)
        std::memcpy(picture_.row(row), picture_.row(inner_row), row_bytes);
    std::memcpy(picture_.row(last_row), picture_.row(edge_row), row_bytes);
    return picture_;
}

void SeekLinePicture::clear() {
    drawn_.reset();
    picture_ = platform::Surface();
}
