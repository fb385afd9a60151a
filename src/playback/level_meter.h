// LevelMeter: how loud the playing stream is, as five dots, ten thin bars or
// two columns of ten segments (left and right); the Title mode shows the
// program's title instead. While running, timer 170 reads the channel's
// levels every 30 ms. Two instances: the main window's (its mode a setting)
// and `effects_level_meter`, the columns of the sound-effects window.
// UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/text_style.h"
#include "widgets/widget.h"

enum class LevelMeterMode : int32_t { Dots = 1, Bar = 2, Title = 3, Columns = 4 };

struct MeterLevels {
    int32_t left = 0;
    int32_t right = 0;
    bool operator==(const MeterLevels&) const = default;
};

// The lit segments for the engine's levels (0..32768, -1 on failure) in a
// mode; Dots and Bar show a negative result as one segment, other modes keep
// `current`. Pure.
MeterLevels meter_levels(int32_t mode, int32_t left, int32_t right, MeterLevels current);

// Where the meter's picture can differ between two levels in a mode: the
// lit-segment pictures of the segments lit at one and not the other, in
// widget coordinates; empty when the same segments are lit. Pure.
Rect changed_segments_area(int32_t mode, MeterLevels from, MeterLevels to);

// Each lit segment's look drawn once, and laid on its place every frame: on
// the clear ground a paint starts from, the picture's pixels are exactly
// those of the segment drawn there.
class LitSegmentPictures {
public:
    static constexpr int32_t margin = 2;  // round the segment, for its antialiased edge
    struct Look {
        ARGB colour = 0;
        int32_t w = 0, h = 0, radius = 0;
        bool outline = false;  // a 2-pixel frame instead of a round fill
        platform::SmoothingMode smoothing = platform::SmoothingMode::None;
        bool operator==(const Look&) const = default;
    };
    // The segment with its top left at (margin, margin).
    const platform::Surface& picture(const Look& look);
    // Where the picture of a w x h segment whose top left is at `segment` lies.
    static Rect picture_area(Point segment, int32_t w, int32_t h) {
        return {segment.x - margin, segment.y - margin, w + 2 * margin + 1, h + 2 * margin + 1};
    }
    void clear() { pictures_.clear(); }

private:
    std::vector<std::pair<Look, platform::Surface>> pictures_;
};

class LevelMeter : public Widget {
public:
    static constexpr int32_t timer_key = 170;
    static constexpr int32_t interval_ms = 30;

    // Always 0, as the meter's callers expect.
    int32_t create(Handle parent, const Rect& rect, int32_t mode, bool visible);
    // Which columns the Columns mode lights; no redraw before the next tick.
    void set_limits(int32_t show_left, int32_t show_right);
    // 0 starts metering (the Title mode stops instead); else stops and clears.
    void run(int32_t stop);
    // The timer is neither started nor stopped.
    void set_mode(int32_t mode);
    void draw_bar(platform::Graphics& graphics);
    void draw_dots(platform::Graphics& graphics);
    void draw_right_bar(platform::Graphics& graphics);
    void draw_left_bar(platform::Graphics& graphics);

    int32_t mode() const { return mode_; }
    MeterLevels levels() const { return levels_; }
    bool running() const { return running_; }
    int32_t show_left() const { return show_left_; }
    int32_t show_right() const { return show_right_; }

protected:
    void paint(platform::Graphics& graphics) override;
    void on_timer(const TimerEvent& event) override;
    void on_destroy() override;

private:
    // The outlines (and the Columns caption) never change with the levels:
    // drawn once per mode and size, laid over the lit segments each frame.
    const platform::Surface& unlit_parts(platform::SmoothingMode smoothing);
    void draw_unlit_parts(platform::Graphics& graphics);

    std::array<ARGB, 5> colours_{0, 0xFFFFC933, 0xFF29CF42, 0xFFFF5A57, 0x64FFFFFF};  // 1-based
    MeterLevels levels_;
    int32_t mode_ = 0;
    TextStyle text_style_;
    int32_t show_left_ = 1;
    int32_t show_right_ = 1;
    // The screen holds the whole meter as of the latest limits: a tick then
    // shows no more than the segments that changed.
    bool whole_shown_ = false;
    bool running_ = false;
    platform::Surface unlit_;
    int32_t unlit_mode_ = 0;
    LitSegmentPictures lit_;
};

extern LevelMeter effects_level_meter;
