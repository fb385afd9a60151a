// ValueSlider: a vertical slider — a narrow rounded track, a fill from the
// thumb down, and a round thumb 20 pixels across dragged up and down. The
// minimum lies at the top of the travel, the maximum at the bottom. It
// reports ValueChanged during a drag (live) or on every left-button release.
// A drag lasts while the pointer stays on the thumb; leaving the widget ends
// it silently.
// UI thread only.
#pragma once

#include "widgets/value_slider_geometry.h"
#include "widgets/widget.h"

#include <cstdint>
#include <optional>

struct ValueSliderOptions {
    float end1 = 100;
    float end2 = 0;
    float start = 0;
    float step_a = 1;   // kept, not used
    float step_b = 10;  // kept, not used
    bool live_notify = true;
    ARGB accent_colour = 0xFFFFFFFF;
    ARGB track_colour = 0x50FFFFFF;
    bool disabled = false;
    bool visible = true;
};

class ValueSlider : public Widget {
public:
    ~ValueSlider() override;

    // The range spans end1, end2 and start, so the value starts inside it.
    bool create(Handle parent, const Rect& rect, const ValueSliderOptions& options = {});
    void set_accent_colour(ARGB colour);
    // Setting moves the thumb and redraws; nothing is reported.
    int32_t set_value(std::optional<int32_t> value = std::nullopt);
    // Setting moves the thumb without redrawing.
    int32_t set_maximum(std::optional<int32_t> value = std::nullopt);
    int32_t minimum(std::optional<int32_t> value = std::nullopt);
    int32_t live_notify(std::optional<int32_t> value = std::nullopt);
    void notify_value();
    void update_thumb();
    float thumb_y() const { return thumb_.y; }

protected:
    void on_moved() override;
    void on_resized() override;
    void on_mouse_move(const MouseEvent& event) override;
    void on_left_down(const MouseEvent& event) override;
    void on_left_up(const MouseEvent& event) override;
    void on_mouse_leave() override;
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;

private:
    SliderRange range() const { return {minimum_, maximum_, travel_}; }

    int32_t maximum_ = 0;
    int32_t minimum_ = 0;
    int32_t value_ = 0;
    Point press_point_;
    RectF thumb_{0, 0, 20, 20};
    int32_t travel_ = 0;
    int32_t grab_offset_ = 0;
    float step_a_ = 0;
    float step_b_ = 0;
    int32_t live_notify_ = 1;
    bool thumb_idle_ = true;
    bool dragging_ = false;
    ARGB accent_colour_ = 0xFFFFFFFF;
    bool hovered_ = false;
    ARGB track_colour_ = 0x50FFFFFF;
};
