#include "playback/level_meter.h"

#include <algorithm>
#include <cmath>

#include "framework/changed_areas.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "playback/audio_engine.h"
#include "widgets/widget_drawing.h"

LevelMeter effects_level_meter;

namespace {

constexpr size_t outline_colour_index = 4;

int32_t segments(int32_t value, int32_t per_segment) {
    return static_cast<int32_t>(std::floor(static_cast<double>(value) / per_segment));
}

// The segment drawers' family: segment k of `count`, placed and coloured by k.
enum class SegmentShape { RoundFill, Outline };
struct SegmentRow {
    int32_t count;
    int32_t x, y, dx, dy;  // segment 1, and the step to the next
    int32_t w, h, radius;
    SegmentShape shape;
    int32_t (*colour_of)(int32_t k);
};

int32_t dot_colour(int32_t k) { return k == 1 ? 1 : k == 5 ? 3 : 2; }
int32_t bar_colour(int32_t k) { return k <= 2 ? 1 : k <= 7 ? 2 : 3; }
int32_t column_colour(int32_t k) { return k <= 3 ? 3 : k <= 8 ? 2 : 1; }

// The dots sit at 7, 28, 48, 68, 88: the first step is one pixel wider.
int32_t dot_x(int32_t k) { return k == 1 ? 7 : 28 + 20 * (k - 2); }

constexpr SegmentRow dot_row{5, 7, 8, 0, 0, 8, 8, 4, SegmentShape::RoundFill, dot_colour};
constexpr SegmentRow bar_row{10, 5, 6, 7, 0, 2, 12, 0, SegmentShape::Outline, bar_colour};
constexpr SegmentRow left_column{10, 15, 230, 0, -20, 20, 8, 4, SegmentShape::RoundFill, column_colour};
constexpr SegmentRow right_column{10, 60, 230, 0, -20, 20, 8, 4, SegmentShape::RoundFill, column_colour};

// How many of the row's segments a level lights: none beyond the row.
int32_t lit_count(const SegmentRow& row, int32_t level) { return level < 1 || level > row.count ? 0 : level; }

Point segment_place(const SegmentRow& row, int32_t k, int32_t (*x_of)(int32_t)) {
    return {x_of ? x_of(k) : row.x + row.dx * (k - 1), row.y + row.dy * (k - 1)};
}

// The pictures of the segments lit at one level of the row and not the other.
Rect changed_in_row(const SegmentRow& row, int32_t from, int32_t to, int32_t (*x_of)(int32_t) = nullptr) {
    const int32_t a = lit_count(row, from), b = lit_count(row, to);
    Rect area;
    for (int32_t k = std::min(a, b) + 1; k <= std::max(a, b); ++k) {
        const Point place = segment_place(row, k, x_of);
        area = bounding_box(area, LitSegmentPictures::picture_area(place, row.w, row.h));
    }
    return area;
}

}  // namespace

Rect changed_segments_area(int32_t mode, MeterLevels from, MeterLevels to) {
    switch (static_cast<LevelMeterMode>(mode)) {
        case LevelMeterMode::Dots:
            return changed_in_row(dot_row, from.left, to.left, dot_x);
        case LevelMeterMode::Bar:
            return changed_in_row(bar_row, from.left, to.left);
        case LevelMeterMode::Columns:
            return bounding_box(changed_in_row(left_column, from.left, to.left),
                                changed_in_row(right_column, from.right, to.right));
        default:
            return {};
    }
}

MeterLevels meter_levels(int32_t mode, int32_t left, int32_t right, MeterLevels current) {
    auto at_least_one = [](int32_t level) { return level < 0 ? 1 : level; };
    switch (mode) {
        case 1:
            return {at_least_one(segments(left, 6400)), current.right};
        case 2:
            return {at_least_one(segments(left, 3500)), current.right};
        case 4:
            return {segments(left, 3220), segments(right, 3220)};
        default:
            return current;
    }
}

int32_t LevelMeter::create(Handle parent, const Rect& rect, int32_t mode, bool visible) {
    if (!attach(parent, rect, {}, false, visible, false)) return 0;
    mode_ = mode;
    show_left_ = show_right_ = 1;
    FontSpec font =
        make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignNear, std::nullopt, std::nullopt, make_argb(0xFFFFFF));
    text_style_ = make_text_style(font);
    whole_shown_ = false;
    repaint(false, true);
    return 0;
}

void LevelMeter::set_limits(int32_t show_left, int32_t show_right) {
    if (show_left == show_left_ && show_right == show_right_) return;
    show_left_ = show_left;
    show_right_ = show_right;
    whole_shown_ = false;
}

void LevelMeter::run(int32_t stop) {
    if (stop == 0 && mode_ != static_cast<int32_t>(LevelMeterMode::Title)) {
        running_ = start_timer(timer_key, interval_ms);
        return;
    }
    stop_timer(timer_key);
    running_ = false;
    levels_ = {};
    invalidate();
}

void LevelMeter::set_mode(int32_t mode) {
    mode_ = mode;
    invalidate();
}

void LevelMeter::on_timer(const TimerEvent& event) {
    if (event.key != timer_key) return;
    int left = -1, right = -1;
    audio_engine.channel_levels(playing_channel(), left, right);
    const MeterLevels levels = meter_levels(mode_, left, right, levels_);
    // The same picture again would cost a paint and a present for nothing.
    if (levels == levels_ && whole_shown_) return;
    if (!whole_shown_) {
        levels_ = levels;
        whole_shown_ = true;
        invalidate();
        return;
    }
    // Only the segments that went on or off: most ticks change one or two.
    const Rect changed = changed_segments_area(mode_, levels_, levels);
    levels_ = levels;
    if (changed.w > 0 && changed.h > 0) invalidate_within(changed);
}

void LevelMeter::on_destroy() {
    stop_timer(timer_key);
    running_ = false;
    free_text_style(text_style_);
    unlit_ = platform::Surface();
    unlit_mode_ = 0;
    lit_.clear();
}

namespace {

void light(platform::Graphics& g, LitSegmentPictures& pictures, const std::array<ARGB, 5>& colours,
           const SegmentRow& row, int32_t level, int32_t (*x_of)(int32_t) = nullptr) {
    for (int32_t k = 1; k <= lit_count(row, level); ++k) {
        const Point place = segment_place(row, k, x_of);
        const LitSegmentPictures::Look look{colours[row.colour_of(k)], row.w,  row.h, row.radius,
                                            row.shape == SegmentShape::Outline, g.smoothing_mode()};
        const Rect area = LitSegmentPictures::picture_area(place, row.w, row.h);
        g.draw_image(pictures.picture(look), static_cast<float>(area.x), static_cast<float>(area.y));
    }
}

}  // namespace

const platform::Surface& LitSegmentPictures::picture(const Look& look) {
    for (const auto& [drawn_look, picture] : pictures_)
        if (drawn_look == look) return picture;
    const Rect area = picture_area({0, 0}, look.w, look.h);
    platform::Surface picture(area.w, area.h);
    platform::Graphics g(picture);
    g.set_smoothing_mode(look.smoothing);
    if (look.outline)
        draw_rect_outline(&g, look.colour, margin, margin, look.w, look.h, 2);
    else
        fill_round_rect(&g, look.colour, margin, margin, look.w, look.h, look.radius);
    g.flush();
    pictures_.emplace_back(look, std::move(picture));
    return pictures_.back().second;
}

void LevelMeter::draw_dots(platform::Graphics& g) { light(g, lit_, colours_, dot_row, levels_.left, dot_x); }
void LevelMeter::draw_bar(platform::Graphics& g) { light(g, lit_, colours_, bar_row, levels_.left); }
void LevelMeter::draw_left_bar(platform::Graphics& g) { light(g, lit_, colours_, left_column, levels_.left); }
void LevelMeter::draw_right_bar(platform::Graphics& g) { light(g, lit_, colours_, right_column, levels_.right); }

void LevelMeter::paint(platform::Graphics& g) {
    switch (static_cast<LevelMeterMode>(mode_)) {
        case LevelMeterMode::Dots:
            g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
            draw_dots(g);
            break;
        case LevelMeterMode::Bar:
            draw_bar(g);
            break;
        case LevelMeterMode::Title: {
            WideText title;
            title.set_ansi(app_info.title);
            draw_text(&g, text_style_, title, RectF{5, 5, 280, 20}, false);
            return;
        }
        case LevelMeterMode::Columns:
            g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
            if (show_left_) draw_left_bar(g);
            if (show_right_) draw_right_bar(g);
            break;
        default:
            return;
    }
    // Over the segments, as when each outline was stroked on them.
    g.draw_image(unlit_parts(g.smoothing_mode()), 0, 0);
}

const platform::Surface& LevelMeter::unlit_parts(platform::SmoothingMode smoothing) {
    if (unlit_mode_ == mode_ && unlit_.width() == width() && unlit_.height() == height()) return unlit_;
    unlit_ = platform::Surface(width(), height());
    unlit_mode_ = mode_;
    platform::Graphics g(unlit_);
    g.set_smoothing_mode(smoothing);
    draw_unlit_parts(g);
    g.flush();
    return unlit_;
}

void LevelMeter::draw_unlit_parts(platform::Graphics& g) {
    const ARGB outline = colours_[outline_colour_index];
    switch (static_cast<LevelMeterMode>(mode_)) {
        case LevelMeterMode::Dots:
            for (int32_t x : {5, 26, 46, 66, 86}) draw_round_rect_outline(&g, outline, x, 6, 12, 12, 6, 2);
            break;
        case LevelMeterMode::Bar:
            for (int32_t k = 0; k < 10; ++k) draw_rect_outline(&g, outline, 5 + 7 * k, 6, 2, 12, 2);
            break;
        case LevelMeterMode::Columns:
            draw_text(&g, text_style_, WideText::from_utf16(u"Channel： L/R"),
                      RectF{0, 20, static_cast<float>(width()), 20}, false);
            for (int32_t k = 0; k < 10; ++k) draw_round_rect_outline(&g, outline, 15, 50 + 20 * k, 20, 8, 4, 2);
            for (int32_t k = 0; k < 10; ++k) draw_round_rect_outline(&g, outline, 60, 50 + 20 * k, 20, 8, 4, 2);
            break;
        default:
            break;
    }
}
