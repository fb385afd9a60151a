// SlideSwitch: an on/off switch, a dark or red-tinted track with a round
// knob. A click toggles the state at once; the knob then glides one pixel
// every 10 ms (or jumps, without animation) to the other end, and further
// clicks wait until it arrives. It reports nothing of its own: the owner
// hears the Click every widget reports, after the state has changed.
// UI thread only.
#pragma once

#include "framework/text_style.h"
#include "widgets/widget.h"

#include <cstdint>
#include <optional>

class SlideSwitch : public Widget {
public:
    ~SlideSwitch() override;

    // The knob starts at the end of the state; false when attaching fails.
    bool create(Handle parent, const Rect& rect, int32_t state, bool animate = true, ARGB on_colour = 0xFF11DFA1,
                ARGB on_hover_colour = 0xFF11DFA1, bool visible = true, bool disabled = false);
    // Setting slides toward that state, as a click would; the state.
    int32_t state(std::optional<int32_t> set = std::nullopt);
    // A value kept for the owner.
    int32_t option(std::optional<int32_t> set = std::nullopt);
    int32_t knob_x() const { return knob_x_; }

protected:
    void on_mouse_enter() override;
    void on_mouse_move(const MouseEvent& event) override;
    void on_left_down(const MouseEvent& event) override;
    void on_left_up(const MouseEvent& event) override;
    void on_mouse_leave() override;
    void on_timer(const TimerEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;

private:
    static constexpr int32_t toward_off = 200;
    static constexpr int32_t toward_on = 201;

    bool at_an_end() const { return knob_x_ == 0 || knob_x_ == switch_end(); }
    int32_t switch_end() const;
    void slide_to(bool on);
    void paint_knob(platform::Graphics& g, int32_t x, ARGB colour);
    void paint_knob_text(platform::Graphics& g, const char16_t* text, const RectF& box);
    void paint_ring(platform::Graphics& g);

    int32_t option_ = 0;
    int32_t pointer_state_ = 0;  // 0 normal, 1 hovered, 2 left button down
    int32_t knob_x_ = 0;
    int32_t state_ = 0;
    bool animate_ = true;
    TextStyle text_style_;
    ARGB on_hover_colour_ = 0;
    ARGB on_colour_ = 0;
};
