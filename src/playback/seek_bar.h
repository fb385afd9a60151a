// SeekBar: the bar that shows how far the song has got and lets the user
// click or drag to a new position. It knows nothing of songs: its value is
// a plain integer between a minimum and a maximum. The Line style (the main
// window's) draws a thin track, a darker downloaded part, a played part, a
// round knob while the pointer is over the bar, and a loading animation at
// the knob; the Capsule and the three Dial styles are simpler looks.
//
// It only reports: a click beside the knob moves the value silently (the
// owner reads it on LeftUp); a drag reports ValueChanged (a1 = value) on
// every step, or once on release when live_notify is 0. UI thread only.
#pragma once

#include "framework/back_buffer.h"
#include "framework/image.h"
#include "framework/text_style.h"
#include "playback/seek_bar_mapping.h"
#include "playback/seek_line_picture.h"
#include "widgets/widget.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct SeekBarOptions {
    float maximum = 100;  // the three are truncated; the range spans them all
    float minimum = 0;
    float value = 0;
    bool live_notify = true;
    SeekBarStyle style = SeekBarStyle::Line;
    ARGB played_colour = 0xFFFFFFFF;
    ARGB track_colour = 0x50FFFFFF;
    bool disabled = false;
    bool visible = true;
    bool show_number = false;       // the dials draw the value
    std::string_view picture = {};  // the loading strip's picture file bytes
    int32_t strip_frames = 0;       // frames side by side in the strip
    int32_t animation_frames = 0;   // frames the animation cycles through
};

class SeekBar : public Widget {
public:
    static constexpr int32_t loading_timer = 400;

    ~SeekBar() override;

    bool create(Handle parent, const Rect& rect, const SeekBarOptions& options = {});
    // On: the frames step every interval; off: the picture goes.
    void loading_animation(int32_t interval_ms, bool on);
    // Takes effect at the next paint.
    void set_played_colour(ARGB colour);
    // Each setter below returns the current value; setting value,
    // value_vertical, buffered and live_notify redraws.
    int32_t value(std::optional<int32_t> set = std::nullopt);
    // As value, with the knob moved down instead of across.
    int32_t value_vertical(std::optional<int32_t> set = std::nullopt);
    int32_t maximum(std::optional<int32_t> set = std::nullopt);
    int32_t minimum(std::optional<int32_t> set = std::nullopt);
    // Set: redraws when it changed; a suspended bar paints nothing.
    void set_suspended(bool suspended);
    // The downloaded part for a value of the range; returns its width in pixels.
    int32_t buffered(std::optional<int32_t> set = std::nullopt);
    // The downloaded part straight in pixels, as the progress timer measures
    // it (up to 11 past the track's end, where nothing is drawn); redraws.
    void set_buffered_width(int32_t pixels);
    int32_t live_notify(std::optional<int32_t> set = std::nullopt);
    void notify_value();
    // Moves the knob to the value's place.
    void recompute_thumb();

    float knob_x() const { return knob_.x; }
    int32_t knob_state() const { return knob_state_; }
    int32_t loading_frame() const { return loading_frame_; }
    bool dragging() const { return dragging_ != 0; }
    int32_t left_limit() const { return left_limit_; }

protected:
    void on_left_down(const MouseEvent& event) override;
    void on_left_up(const MouseEvent& event) override;
    void on_mouse_move(const MouseEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_moved() override;
    void on_resized() override;
    void on_timer(const TimerEvent& event) override;
    void on_destroy() override;
    void on_mouse_leave() override;

private:
    SeekRange range() const { return {minimum_, maximum_, track_width_}; }
    // Sets the value and moves the knob along x or y to its place.
    int32_t set_value_along(std::optional<int32_t> set, float RectF::*axis);
    void set_value_from_x(int32_t x);
    void drag_to(int32_t x);
    void release_own_capture();
    void paint_line(platform::Graphics& graphics);
    void paint_capsule(platform::Graphics& graphics);
    // The dials, drawn into dial_buffer_ at the widget's size.
    void paint_round();
    // One frame of the loading strip; 0 without a strip.
    float loading_frame_width() const;
    // What a loading frame paints: where its visible part lies by the knob.
    Rect loading_area() const { return seek_loading_area(knob_.x, loading_visible_); }
    bool is_line_or_capsule() const { return style_ == SeekBarStyle::Line || style_ == SeekBarStyle::Capsule; }

    int32_t maximum_ = 100;
    BackBuffer dial_buffer_;
    TextStyle text_style_;
    int32_t minimum_ = 0;
    int32_t value_ = 0;
    int32_t knob_state_ = 1;  // 1 normal, 2 pointer on the knob, 3 pressed
    Point press_point_;
    RectF knob_{0, 12, 16, 16};
    int32_t track_width_ = 0;
    int32_t right_limit_ = 0;
    int32_t left_limit_ = 0;
    int32_t press_inset_ = 0;
    int32_t grab_offset_ = 0;  // knob's left edge to where it was grabbed; kept after the drag
    int32_t live_notify_ = 1;
    int32_t suspended_ = 0;
    SeekBarStyle style_ = SeekBarStyle::Line;
    int32_t loading_frame_ = 0;  // 0: the animation is off
    int32_t dragging_ = 0;
    ARGB played_colour_ = 0xFFFFFFFF;
    int32_t buffered_width_ = 0;
    int32_t hovered_ = 0;
    ARGB track_colour_ = 0x50FFFFFF;
    int32_t show_number_ = 0;
    ImagePtr loading_picture_;
    RectF loading_visible_;  // the part of the frames that is not see-through, in a frame's coordinates
    int32_t strip_frames_ = 0;
    int32_t animation_frames_ = 0;
    SeekLinePicture line_picture_;
};
