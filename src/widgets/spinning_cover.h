// SpinningCover: one picture in one of three looks: stretched over the
// widget, cut to a circle (with a white ring under the pointer), or as a
// 220-pixel disc at the top-left corner turned by an angle. While turning, a
// timer moves the angle one degree per tick; in the other looks the tick only
// repaints. The cover owns its picture. Not focusable; fires nothing of its
// own. UI thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/image.h"
#include "widgets/widget.h"

enum class CoverShape : int32_t {
    Plain = 0,   // stretched over the widget (any value but Circle)
    Circle = 1,  // a circle of the creation size, the picture at its own size under it
};

class SpinningCover : public Widget {
public:
    static constexpr int32_t timer_key = 300300;
    static constexpr int32_t disc_size = 220;

    // Takes the picture only when it attaches; false (the picture left with
    // the caller) when attached already. The cover starts still at angle 0.
    bool create(Handle parent, const Rect& rect, ImagePtr&& picture, bool visible = true,
                CoverShape shape = CoverShape::Plain, bool disc_mode = false, int32_t interval_ms = 20);
    // The old picture is disposed; invalidates when `redraw`.
    void set_picture(ImagePtr picture, bool redraw);
    // Stop: the timer ends and the angle stays. Start while turning: back to
    // angle 1, direction unchanged. Start while still: the direction (when
    // given) is stored and the timer starts.
    void set_rotating(bool stop, std::optional<int32_t> direction = std::nullopt);
    // The disc: the picture's top-left 220 x 220 pixels turned by `angle`
    // degrees clockwise (not turned at 0 or below), cut to a circle. The cut
    // disc is kept until the picture changes, so a tick only turns it.
    virtual void render_rotated(platform::Graphics& graphics, int32_t angle, const Image* picture);

    int32_t angle() const { return angle_; }
    bool running() const { return running_ != 0; }
    int32_t direction() const { return direction_; }

protected:
    void paint(platform::Graphics& graphics) override;
    void on_timer(const TimerEvent& event) override;
    void on_destroy() override;
    void on_mouse_enter() override;
    void on_mouse_leave() override;

private:
    const Image& disc_of(const Image& picture);

    ImagePtr picture_;
    Image disc_;                           // the cut disc of disc_source_
    Image turned_;                         // the disc at the angle painted last
    const Image* disc_source_ = nullptr;   // reset whenever the picture changes
    CoverShape shape_ = CoverShape::Plain;
    Rect base_rect_;  // the circle keeps the size it was created with
    int32_t angle_ = 0;
    int32_t hovered_ = 0;
    int32_t interval_ = 20;
    int32_t disc_mode_ = 0;
    int32_t running_ = 0;
    int32_t direction_ = 1;  // not 0: clockwise
};
