// VolumeControl: the speaker icon on the main window's bottom bar. With the
// pointer over the icon a narrow vertical slider opens above it, inside the
// widget's own 40 x 160 rectangle; dragging its knob reports VolumeDragged,
// a click on the icon mutes, or un-mutes to the remembered volume, and
// reports VolumeSet. Both carry a1 = level (0-100) and a2 = position
// (100 - level). It only reports: the owner applies and stores the volume.
// The drag follows only while the pointer stays on the knob. UI thread only.
#pragma once

#include "framework/image.h"
#include "framework/text_style.h"
#include "playback/volume_knob.h"
#include "widgets/widget.h"

#include <array>
#include <cstdint>

class VolumeControl : public Widget {
public:
    ~VolumeControl() override;

    // The position is brought into 0..100. False when attaching fails.
    bool create(Handle parent, const Rect& rect, int32_t initial_position, bool visible = true);
    // Places the knob; redraws with the next paint.
    void set_position(int32_t position);
    int32_t position() const { return position_; }
    // maximum - position: 100 full, 0 silent.
    int32_t level() const { return maximum_ - position_; }
    // Moves the knob to the position's share of the travel and returns its y.
    float knob_fraction();
    void place_knob();
    void init_geometry();

    float knob_y() const { return knob_.y; }
    bool panel_open() const { return panel_open_; }
    bool pressed() const { return pressed_; }

protected:
    void on_left_down(const MouseEvent& event) override;
    void on_left_up(const MouseEvent& event) override;
    void on_mouse_move(const MouseEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_moved() override;
    void on_mouse_leave() override;
    void on_destroy() override;

private:
    bool on_icon(Point point) const;
    bool on_knob(Point point) const;
    void fire(NotifyCode code) { fire_event(code, level(), position_); }
    VolumeTravel travel() const { return {span_, knob_top_, knob_bottom_}; }

    std::array<ImagePtr, 3> images_;  // silent, low, high
    bool panel_open_ = false;
    TextStyle text_style_;
    int32_t span_ = VolumeTravel{}.span;
    int32_t knob_bottom_ = VolumeTravel{}.knob_bottom;
    int32_t minimum_ = 0;
    int32_t position_ = 0;
    int32_t knob_top_ = VolumeTravel{}.knob_top;
    RectF knob_{9, 26, 20, 20};  // hit where it is drawn
    int32_t maximum_ = volume_position_max;
    bool knob_hover_ = false;
    bool pressed_ = false;
    bool released_ = true;
    int32_t drag_offset_ = 0;
};
