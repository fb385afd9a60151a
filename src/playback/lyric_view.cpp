#include "playback/lyric_view.h"

#include <algorithm>

#include "framework/cursors.h"
#include "framework/skin_window.h"
#include "platform/clock.h"
#include "platform/graphics/picture_codec.h"
#include "playback/lyric_idle_texts.h"
#include "playback/lyric_reader.h"
#include "playback/lyric_row_look.h"
#include "playback/lyric_text_edits.h"
#include "playback/lyric_timing.h"
#include "framework/mmss.h"
#include "widgets/widget_drawing.h"

LyricView lyric_view;

namespace {

// Indexes into the view's styles.
enum StyleSlot : size_t { IdleStyle = 0, LineStyle = 1, CurrentStyle = 2, TitleStyle = 3 };

TextStyle lyric_style(FontStyleBits bits, int32_t size, ARGB colour, std::optional<ARGB> shadow = std::nullopt) {
    FontSpec font = make_font_spec(bits, std::nullopt, size, colour, shadow);
    return make_text_style(font);
}

RectF float_rect(int32_t x, int32_t y, int32_t w, int32_t h) {
    return make_rect_f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

}  // namespace

bool LyricView::create(Handle parent, const Rect& rect, std::string_view hint) {
    if (!attach(parent, rect)) return false;
    line_height_ = 30;
    text_styles_ = {lyric_style(65, 15, make_argb(white_colour_value, 180)),
                    lyric_style(80, 15, make_argb(white_colour_value, 180)),
                    // Bit 4096: the soft glow behind the current line.
                    lyric_style(4161, 18, make_argb(0x00FFFF, 180), make_argb(0, 100)),
                    lyric_style(81, 18, make_argb(white_colour_value, 180))};
    forget_row_pictures();
    auto_follow_ = 1;
    idle_texts_ = {WideText{}, WideText{}, WideText{}, make_wide_text(hint)};
    repaint();
    return true;
}

void LyricView::clear_lines() {
    lines_.clear();
    forget_row_pictures();
    invalidate();
}

void LyricView::time_at_scroll(int32_t index) {
    if (const std::optional<int32_t> time = time_at_scroll_position(lines_, index, scroll_px_, line_height_))
        scroll_time_ms_ = *time;
}

bool LyricView::is_utf8_text(std::string_view bytes) { return ::is_utf8_text(bytes); }

void LyricView::parse_lrc(std::string_view bytes, AudioEngine::Channel channel) {
    channel_ = channel;
    offset_ms_ = 0;
    current_line_.time_ms = 0;
    next_line_.time_ms = 10;
    if (bytes.empty()) return;
    LrcText lrc = read_lrc(bytes, max_lyric_lines - std::min(lines_.size(), max_lyric_lines));
    offset_ms_ = lrc.offset_ms;
    lines_.insert(lines_.end(), std::make_move_iterator(lrc.lines.begin()), std::make_move_iterator(lrc.lines.end()));
    forget_row_pictures();
    sort_lines();
    // The view last painted without these lines, and a poll paints only a
    // move: a song paused, or past the last line, would never show them.
    follow_song();
    invalidate();
}

void LyricView::sort_lines() {
    sort_lyric_lines(lines_);
    run_poll(1);
}

int32_t LyricView::line_at_time(int32_t ms, LyricLine& current, LyricLine& next) const {
    const LyricLookup found = find_lyric_line(lines_, offset_ms_, ms);
    if (found.sets_current) current = lines_[static_cast<size_t>(found.index - 1)];
    if (found.sets_next) next = lines_[static_cast<size_t>(found.index)];
    return found.index;
}

void LyricView::convert_lyric_script(int32_t direction) {
    for (LyricLine& line : lines_)
        line.text =
            make_wide_text(direction == 1 ? to_simplified(line.text.to_ansi()) : to_traditional(line.text.to_ansi()));
    forget_row_pictures();
}

void LyricView::decode_lyric_char_refs() {
    for (LyricLine& line : lines_) line.text = make_wide_text(decode_char_refs(line.text.to_ansi()));
    forget_row_pictures();
}

void LyricView::show_idle_texts(std::string_view album, std::string_view play_count, std::string_view last_played) {
    const std::array<std::string, 4> texts =
        lyric_idle_texts(album, play_count, last_played, platform::local_time_now());
    for (size_t i = 0; i < texts.size(); ++i) idle_texts_[i] = make_wide_text(texts[i]);
    invalidate();
}

void LyricView::scroll_by(int32_t amount) { scroll_px_ -= amount; }

void LyricView::run_poll(int32_t on) {
    if (on == 1) {
        start_timer(poll_timer_key, poll_interval_ms);
        return;
    }
    stop_timer(poll_timer_key);
    invalidate();
}

bool LyricView::paint_lyric_line(platform::Graphics& graphics, int32_t index) {
    if (index < 1 || index > static_cast<int32_t>(lines_.size())) return false;
    const int32_t y = view_rect_.h / 2 + (index - 1) * line_height_ - scroll_px_;
    const LyricRowLook look = lyric_row_look(y, view_rect_.h, index == current_index_);
    draw_image_part(&graphics, row_picture(index, look), 0, static_cast<float>(y), std::nullopt, std::nullopt, 0, 0,
                    std::nullopt, std::nullopt, static_cast<float>(argb_alpha(look.colour)) / 255.0f);
    return true;
}

const Image* LyricView::row_picture(int32_t index, const LyricRowLook& look) {
    for (RowPicture& row : row_pictures_)
        if (row.index == index && row.style == look.style) {
            row.used = true;
            return row.picture.get();
        }
    if (!platform::picture_size_allowed(view_rect_.w, line_height_)) return nullptr;
    auto picture = std::make_unique<Image>(view_rect_.w, line_height_);
    {
        platform::Graphics graphics(*picture);
        const TextStyle& style = text_styles_[look.style == LyricRowStyle::Current ? CurrentStyle : LineStyle];
        draw_text_coloured(&graphics, style, lines_[static_cast<size_t>(index - 1)].text,
                           float_rect(0, 0, view_rect_.w, line_height_), look.colour | 0xFF000000);
        graphics.flush();
    }
    row_pictures_.push_back({index, look.style, std::move(picture), true});
    return row_pictures_.back().picture.get();
}

int32_t LyricView::auto_follow(std::optional<int32_t> set) {
    if (set) auto_follow_ = *set;
    return auto_follow_;
}

LyricView::LyricMoment LyricView::current_lyric_lines() const {
    return {current_line_, next_line_, position_ms_, progress_, current_index_ % 2 != 0 ? 1 : 0};
}

void LyricView::on_left_down(const MouseEvent& event) {
    view_rect_ = rect();
    if (pointer_state_ == Dragging || lines_.empty()) return;
    pointer_state_ = Dragging;
    run_poll(0);
    drag_anchor_ = scroll_px_ + event.position.y;
    current_index_ = scroll_px_ / line_height_;
    time_at_scroll(current_index_);
    drag_start_time_ms_ = scroll_time_ms_;
    invalidate();
}

void LyricView::on_mouse_move(const MouseEvent& event) {
    view_rect_ = rect();
    if (pointer_state_ != Inside && pointer_state_ != Dragging) pointer_state_ = Inside;
    if (pointer_state_ != Dragging || lines_.empty()) return;
    set_cursor_kind(host(), CursorKind::Hand);
    const int64_t column_px = static_cast<int64_t>(lines_.size()) * line_height_;
    scroll_px_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{drag_anchor_} - event.position.y, 0, column_px));
    current_index_ = scroll_px_ / line_height_;
    time_at_scroll(current_index_);
    invalidate();
}

void LyricView::on_left_up(const MouseEvent&) {
    view_rect_ = rect();
    // A drag always ends here, even when a Stop emptied the lyric meanwhile.
    if (pointer_state_ == Dragging) {
        pointer_state_ = Inside;
        if (!lines_.empty()) {
            if (scroll_time_ms_ != drag_start_time_ms_) {
                const int64_t bytes = audio_engine.seconds_to_bytes(channel_, scroll_time_ms_ / 1000.0);
                if (bytes >= 0) audio_engine.set_position(channel_, bytes);
            }
            run_poll(1);
        }
    }
    invalidate();
}

void LyricView::on_mouse_leave() {
    if (pointer_state_ == Outside) return;
    const bool was_dragging = pointer_state_ == Dragging;
    pointer_state_ = Outside;
    // Leaving mid-drag gives up the drag without seeking; the lyric follows the song again.
    if (was_dragging && !lines_.empty()) run_poll(1);
    invalidate();
}

void LyricView::paint(platform::Graphics& graphics) {
    view_rect_ = rect();
    const int32_t w = view_rect_.w, h = view_rect_.h, half = h / 2;
    if (lines_.empty()) {
        draw_text(&graphics, text_styles_[TitleStyle], idle_texts_[0], float_rect(0, 20, w, 22), true);
        draw_text(&graphics, text_styles_[IdleStyle], idle_texts_[1], float_rect(0, 120, w, 20), true);
        draw_text(&graphics, text_styles_[IdleStyle], idle_texts_[2], float_rect(0, 140, w, 20), true);
        draw_text(&graphics, text_styles_[IdleStyle], idle_texts_[3], float_rect(0, 170, w, 20), true);
        return;
    }
    if (!row_pictures_.empty() && row_pictures_.front().picture->width() != w) forget_row_pictures();
    for (RowPicture& row : row_pictures_) row.used = false;
    // Rows below the view would only be clipped: the loop ends at the bottom edge.
    for (int32_t i = std::max(1, (scroll_px_ - half) / line_height_);
         int64_t{half} + int64_t{i - 1} * line_height_ - scroll_px_ < h && paint_lyric_line(graphics, i); ++i) {
    }
    std::erase_if(row_pictures_, [](const RowPicture& row) { return !row.used; });
    if (pointer_state_ == Dragging) paint_drag_line(graphics, half);
}

void LyricView::paint_drag_line(platform::Graphics& graphics, int32_t half) {
    const auto reading_y = static_cast<float>(half - line_height_);
    draw_line(&graphics, make_argb(white_colour_value, 100), 0, reading_y, static_cast<float>(view_rect_.w), reading_y);
    draw_text(&graphics, text_styles_[TitleStyle], make_wide_text(format_mmss(scroll_time_ms_ / 1000)),
              float_rect(3, half - line_height_, 80, 20), true);
}

void LyricView::on_timer(const TimerEvent& event) {
    if (event.key == poll_timer_key) poll();
}

void LyricView::poll() {
    if (follow_song()) invalidate();
}

bool LyricView::follow_song() {
    if (lines_.empty()) return false;
    position_ms_ = lyric_position_ms(audio_engine.bytes_to_seconds(channel_, audio_engine.position_bytes(channel_)));
    const int32_t index_before = current_index_;
    current_index_ = line_at_time(position_ms_, current_line_, next_line_);
    const LyricPollStep step = lyric_poll_step({.position_ms = position_ms_,
                                                .index = current_index_,
                                                .current_time_ms = current_line_.time_ms,
                                                .next_time_ms = next_line_.time_ms,
                                                .line_height = line_height_});
    progress_ = step.progress;
    if (auto_follow_ == 0) return false;
    // The same pictures for far fewer paints: only a change is drawn.
    const bool changed = step.scroll_px != scroll_px_ || current_index_ != index_before;
    scroll_px_ = step.scroll_px;
    return changed;
}

void LyricView::on_destroy() {
    for (TextStyle& style : text_styles_) free_text_style(style);
    lines_.clear();
    forget_row_pictures();
    stop_timer(poll_timer_key);
    // A view made again starts where a new one does: its first poll must see
    // the column move, or it paints nothing.
    scroll_px_ = 0;
    current_index_ = 0;
    scroll_time_ms_ = 0;
    position_ms_ = 0;
    progress_ = 0;
    pointer_state_ = Outside;
}
