#include "playback/seek_line_picture.h"

#include "playback/seek_bar_mapping.h"
#include "widgets/widget_drawing.h"

#include <algorithm>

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

const platform::Surface& SeekLinePicture::picture(const SeekLineLook& look) {
    if (drawn_ == look) return picture_;
    if (picture_.width() != look.width) picture_ = platform::Surface(look.width, seek_line_height + 2 * margin);
    picture_.clear(0);
    platform::Graphics g(picture_);
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    draw_seek_line(g, look, margin);
    g.flush();
    drawn_ = look;
    return picture_;
}

void SeekLinePicture::clear() {
    drawn_.reset();
    picture_ = platform::Surface();
}
