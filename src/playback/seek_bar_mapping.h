// The seek bar's arithmetic: the knob's x for a value, the value a press or
// a drag reaches, the buffered part's width, and which zone a press lands in.
// Pure: a snapshot of the bar in, a plan out; the bar carries the plan out.
// An empty range (maximum not above minimum) or track never divides: the
// knob rests at the left end and the value at the minimum. Any thread.
#pragma once

#include "framework/value_records.h"

#include <cstdint>

enum class SeekBarStyle : int32_t {
    Capsule = 1,    // a rounded track inset 15 pixels
    Line = 3,       // the main window's thin line
    DialDisc = 4,   // a dial over a grey disc
    DialRing = 5,   // a dial over a wide grey ring
    DialPlain = 6,  // a thin dial that takes no input
};

struct SeekRange {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t track_width = 0;  // pixels the whole range spans
};

// maximum - minimum, or 1 for an empty range.
int32_t seek_span(const SeekRange& range);
// value / span * track_width, kept on the track; 0 for an empty range.
float seek_knob_x(const SeekRange& range, int32_t value);
// The downloaded part in pixels, kept on the track; 0 for an empty range.
int32_t seek_buffered_width(const SeekRange& range, int32_t value);
// The value a press at x sets: (x - grab_offset - inset) / track_width * span,
// truncated, then limited to maximum and minimum.
int32_t seek_value_at(const SeekRange& range, int32_t x, int32_t grab_offset, int32_t inset);

inline constexpr int32_t seek_line_top = 23;
inline constexpr int32_t seek_line_height = 5;

// Where the loading picture can show anything with the knob at x: the part
// of its frames that is not see-through (`visible`, in a frame's own
// coordinates; the frame is drawn 14 left of the knob and 10 down), a pixel
// more each side for smoothing at a fractional x. Empty when all of it is.
Rect seek_loading_area(float knob_x, const RectF& visible);

// What a Line bar shows differently once its knob moves from one x to
// another. The played part ends at the knob's whole pixel and its gradient
// spans all of it, so once that pixel changes, the line's rows from the left
// end; and about both knobs, the loading picture's visible part and the
// pressed knob's ring, over the line's rows too.
struct SeekLineMovedAreas {
    Rect line;   // empty while the played part keeps its width
    Rect knobs;
};
SeekLineMovedAreas seek_line_moved_areas(float knob_before, float knob_after, const RectF& loading_visible);

// Track width, right limit and press inset of a style laid out at a width.
struct SeekLayout {
    int32_t track_width = 0;
    int32_t right_limit = 0;
    int32_t press_inset = 0;  // the Capsule's press zones start 9 pixels in
};
// Line: the whole width; Capsule: width - 35; the dials keep `previous`.
SeekLayout seek_layout(SeekBarStyle style, int32_t width, const SeekLayout& previous);

// What a left press on a Line or Capsule bar does. Presses outside the band
// y 15..31 are ignored; beside the knob they set the value; anywhere else the
// bar takes the mouse and notes the grab offset, and strictly inside the knob
// a drag starts.
enum class SeekPress { Ignored, SetValue, Grab, Drag };
SeekPress seek_press_at(Point point, float knob_x, int32_t width, int32_t height, int32_t press_inset);
// The band of y the bar reacts to, both ends included.
bool seek_in_band(int32_t y);

// One pointer move of a drag.
struct SeekDragContext {
    SeekRange range;
    int32_t value = 0;
    int32_t left_limit = 0;
    int32_t right_limit = 0;
    int32_t grab_offset = 0;
    int32_t pointer_x = 0;  // signed: under capture a point left of the bar is negative
    int32_t press_x = 0;
    bool live_notify = true;
};
enum class SeekDragOutcome { Unchanged, Moved };
struct SeekDragPlan {
    SeekDragOutcome outcome = SeekDragOutcome::Unchanged;
    int32_t value = 0;
    float knob_x = 0;
    bool notify = false;  // fire ValueChanged with the value
};
// Beyond the right limit: the maximum with the knob at the right limit, once.
// From the left limit on: the proportional value, reported on every move
// except one at the press's own x. Below the left limit: the minimum with the
// knob at the left limit, once.
SeekDragPlan plan_seek_drag(const SeekDragContext& context);
