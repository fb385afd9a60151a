// LyricView (global `lyric_view`): the now-playing view's lyric, a column of
// centred lines scrolling past a fixed reading line with the current line
// highlighted. A 10 ms poll follows the playing channel (250 ms ahead); a
// left-button drag moves the column and, on release, seeks to the time under
// the reading line. Without a lyric it shows four idle texts about the song.
// The lines come from load_lyric_file (lyric_file.h). UI thread only.
//
// Geometry: with half = h / 2 and H = line_height, row i's top is at
// half + (i - 1) * H - scroll_px; the reading line is y = half - H.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/image.h"
#include "framework/text_style.h"
#include "playback/audio_engine.h"
#include "playback/lyric_line.h"
#include "playback/lyric_row_look.h"
#include "widgets/widget.h"

class LyricView : public Widget {
public:
    static constexpr int32_t poll_timer_key = 302;
    static constexpr int32_t poll_interval_ms = 10;
    enum PointerState : int32_t { Outside = 1, Inside = 2, Dragging = 3 };

    // The hint is the program's text, shown until the first song's idle texts.
    bool create(Handle parent, const Rect& rect, std::string_view hint);

    // ---- the lyric model ----
    void clear_lines();  // then redraws
    // The song time under the reading line (scroll_time_ms) for a drag at line `index`.
    void time_at_scroll(int32_t index);
    static bool is_utf8_text(std::string_view bytes);
    // Appends the lines of an LRC text (the caller clears first), remembers the
    // channel, takes the offset (0 without a tag), resets the current and next
    // records to times 0 and 10, then sorts and redraws at the song's
    // position; empty bytes stop after the reset.
    void parse_lrc(std::string_view bytes, AudioEngine::Channel channel);
    void sort_lines();  // then starts the poll
    // The 1-based line shown at `ms` (offset applied), 0 = none; replaces the
    // records as find_lyric_line says.
    int32_t line_at_time(int32_t ms, LyricLine& current, LyricLine& next) const;
    // 1: every line to simplified characters; anything else: to traditional. No redraw.
    void convert_lyric_script(int32_t direction);
    void decode_lyric_char_refs();  // no redraw

    // ---- the view ----
    // Texts are the program's; the last-played text as the song list keeps it.
    void show_idle_texts(std::string_view album, std::string_view play_count, std::string_view last_played);
    void scroll_by(int32_t amount);  // scroll_px -= amount; the next poll tick sets it again
    void run_poll(int32_t on);       // 1 starts the 10 ms poll; anything else stops it and redraws
    // Draws row `index`; false only for an index outside 1..n.
    bool paint_lyric_line(platform::Graphics& graphics, int32_t index);
    void reserved_operation() {}
    int32_t auto_follow(std::optional<int32_t> set = std::nullopt);

    struct LyricMoment {
        LyricLine current;
        LyricLine next;
        int32_t position_ms = 0;
        float progress = 0;
        int32_t odd = 0;  // 1 when the current index is odd
    };
    LyricMoment current_lyric_lines() const;

    // ---- read back ----
    const std::vector<LyricLine>& lines() const { return lines_; }
    int32_t offset_ms() const { return offset_ms_; }
    int32_t scroll_px() const { return scroll_px_; }
    int32_t current_index() const { return current_index_; }
    int32_t line_height() const { return line_height_; }
    int32_t scroll_time_ms() const { return scroll_time_ms_; }
    int32_t pointer_state() const { return pointer_state_; }
    AudioEngine::Channel channel() const { return channel_; }
    const WideText& idle_text(int32_t i) const { return idle_texts_.at(static_cast<size_t>(i - 1)); }  // 1..4

protected:
    void on_left_down(const MouseEvent& event) override;
    void on_left_up(const MouseEvent& event) override;
    void on_mouse_move(const MouseEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_timer(const TimerEvent& event) override;
    void on_destroy() override;
    void on_mouse_leave() override;

private:
    // A row's text drawn once, opaque, in its style; fades draw it with an opacity.
    struct RowPicture {
        int32_t index = 0;
        LyricRowStyle style = LyricRowStyle::Line;
        ImagePtr picture;
        bool used = false;  // drawn by the paint now running
    };

    void poll();
    // The current line and the column's place for the song's position; true when either moved.
    bool follow_song();
    void paint_drag_line(platform::Graphics& graphics, int32_t half);
    const Image* row_picture(int32_t index, const LyricRowLook& look);
    void forget_row_pictures() { row_pictures_.clear(); }

    std::vector<LyricLine> lines_;
    int32_t offset_ms_ = 0;
    int32_t scroll_px_ = 0;
    int32_t current_index_ = 0;
    int32_t line_height_ = 30;
    std::array<TextStyle, 4> text_styles_;
    AudioEngine::Channel channel_ = 0;
    int32_t auto_follow_ = 1;
    int32_t scroll_time_ms_ = 0;
    LyricLine current_line_;
    LyricLine next_line_{10, {}};
    int32_t position_ms_ = 0;
    float progress_ = 0;
    int32_t pointer_state_ = Outside;
    Rect view_rect_;
    int32_t drag_start_time_ms_ = 0;
    int32_t drag_anchor_ = 0;
    std::array<WideText, 4> idle_texts_;
    // Only the rows of the last paint: a repaint that moves the column draws no text.
    std::vector<RowPicture> row_pictures_;
};

extern LyricView lyric_view;
