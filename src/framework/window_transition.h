// Show and hide animations of a layered window: fades, fades with a 40-pixel
// slide, and a zoom that swells the window by up to 10 pixels a side. The
// window hands its composed picture to prepare(); each tick of its
// transition timer (16 ms by default) calls one step, which presents the
// snapshot with a new opacity, position and size and says whether the
// animation has finished. The window owns the step counter and zoom phase.
// UI thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/value_records.h"
#include "platform/graphics/surface.h"
#include "platform/window/window_system.h"

enum class TransitionKind : int32_t {
    None = 0, Fade = 1, SlideFromLeft = 2, SlideFromRight = 3, SlideFromTop = 4, SlideFromBottom = 5, Zoom = 6,
};

inline constexpr uint32_t kDefaultTransitionIntervalMs = 16;

// When prepare() copies the window's picture: at once, or at the first step,
// which then presents the picture itself, or at take_deferred_snapshot(),
// whichever comes first. The picture must stay as it is until then. The later
// copy lets a window being shown appear without first copying its picture.
enum class SnapshotTime { Now, AfterFirstStep };

class WindowTransition {
public:
    // Keeps a copy of `source` (the window's picture) and reads the window's rect.
    bool prepare(platform::WindowId window, const platform::Surface& source, uint8_t target_opacity = 255,
                 SnapshotTime when = SnapshotTime::Now);
    // Copies the picture prepare() left uncopied, if the first step has not already.
    void take_deferred_snapshot();
    void discard();
    void release() { discard(); }
    WindowTransition clone() const { return *this; }
    void read_window_rect();

    // Each returns true when the animation has finished (the counter is 0 again).
    bool step_fade_in(int32_t& counter);
    bool step_fade_out(int32_t& counter);
    bool step_slide_in_from_left(int32_t& counter);
    bool step_slide_out_to_left(int32_t& counter);
    bool step_slide_in_from_right(int32_t& counter);
    bool step_slide_out_to_right(int32_t& counter);
    bool step_slide_in_from_top(int32_t& counter);
    bool step_slide_out_to_top(int32_t& counter);
    bool step_slide_in_from_bottom(int32_t& counter);
    bool step_slide_out_to_bottom(int32_t& counter);
    bool step_zoom_show(int32_t& counter, int32_t& phase);
    bool step_zoom_hide(int32_t& counter, int32_t& phase);

    // The step the kind runs for showing or hiding; true (done) for None.
    bool step(TransitionKind kind, bool showing, int32_t& counter, int32_t& phase);

    const Rect& window_rect() const { return window_rect_; }
    platform::WindowId window() const { return window_; }
    const platform::Surface& snapshot() const { return snapshot_; }
    bool zooming() const { return !zoom_canvas_.empty(); }
    uint8_t target_opacity() const { return target_opacity_; }

private:
    enum class Side { Left, Right, Top, Bottom };
    bool fade(int32_t& counter, bool in, std::optional<Side> side);
    bool zoom(int32_t& counter, int32_t& phase, bool show);
    bool window_gone(int32_t& counter, int32_t* phase);
    // The picture the steps show: the window's own until the copy is taken.
    const platform::Surface& picture() const { return deferred_source_ ? *deferred_source_ : snapshot_; }
    void take_snapshot(const platform::Surface& source);
    void present(const platform::Surface& picture, int32_t x, int32_t y, int32_t w, int32_t h, double alpha);

    Rect window_rect_;
    platform::WindowId window_ = 0;
    platform::Surface snapshot_;
    const platform::Surface* deferred_source_ = nullptr;  // until the first step has presented it
    platform::Surface zoom_canvas_;
    uint8_t target_opacity_ = 255;
};
