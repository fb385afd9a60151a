// ScrollBar: a thumb on a track that shows a position within a range, drawn
// with shapes in three colours, square or with rounded ends, its track
// optionally shown only under the pointer. Dragging the thumb moves the
// position; every change is reported as ValueChanged with the position. It
// has no arrows, no paging and no wheel handling: a host list registers
// itself as listener, scrolls itself (also on the Wheel the bar reports while
// it has the focus) and sets the position.
// UI thread only.
#pragma once

#include "widgets/scroll_bar_geometry.h"
#include "widgets/widget.h"

#include <cstdint>
#include <optional>

enum class ScrollOrientation : int32_t {
    Vertical = 1,
    Horizontal = 2,  // 3 takes the horizontal geometry but paints nothing
};

struct ScrollBarOptions {
    int32_t minimum = 0;
    int32_t maximum = 100;
    int32_t position = 0;
    int32_t orientation = 1;
    ColourValue thumb_colour = 0;
    ColourValue hover_thumb_colour = 0;
    ColourValue track_colour = 0xFFFFFF;
    bool track_on_hover_only = false;
    bool rounded = false;
    bool visible = true;
    bool disabled = false;
};

class ScrollBar : public Widget {
public:
    ~ScrollBar() override;

    // False when created already. A maximum below the minimum is raised to it.
    bool create(Handle parent, const Rect& rect, const ScrollBarOptions& options = {});
    void set_colours(std::optional<ColourValue> thumb, std::optional<ColourValue> hover_thumb = std::nullopt,
                     std::optional<ColourValue> track = std::nullopt);
    // The colour of the first flag set (thumb, hover thumb, track); 0 for none.
    ColourValue colour(bool thumb, bool hover_thumb = false, bool track = false) const;
    // A bound that would cross the other is refused; the position follows
    // a bound silently.
    int32_t maximum(std::optional<int32_t> set = std::nullopt);
    int32_t minimum(std::optional<int32_t> set = std::nullopt);
    // Setting clamps; a change notifies and redraws. The clamped value.
    int32_t position(std::optional<int32_t> set = std::nullopt);
    RectF thumb_rect() const;
    void notify_position();
    // A host's clone: the other bar's fields (range, position, colours, look
    // and the base's shared fields), not its place in a window nor a drag
    // under way. Nothing is notified or drawn.
    void copy_values_from(const ScrollBar& other);

protected:
    void on_mouse_enter() override;
    void on_mouse_move(const MouseEvent& event) override;
    void on_left_down(const MouseEvent& event) override;
    void on_left_up(const MouseEvent& event) override;
    void on_mouse_leave() override;
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;

private:
    ScrollBarMetrics metrics() const;
    bool horizontal() const { return orientation_ == 2 || orientation_ == 3; }
    void paint_rounded(platform::Graphics& graphics, const RectF& thumb, bool vertical);
    void paint_square(platform::Graphics& graphics, const RectF& thumb, bool vertical);

    int32_t maximum_ = 100;
    int32_t minimum_ = 0;
    int32_t position_ = 0;
    int32_t orientation_ = 1;
    int32_t min_thumb_length_ = 50;
    bool dragging_ = false;
    Point drag_origin_;
    int32_t drag_start_position_ = 0;
    ColourValue thumb_colour_ = 0;
    ColourValue hover_thumb_colour_ = 0;
    ColourValue track_colour_ = 0xFFFFFF;
    bool hovered_ = false;
    bool rounded_ = false;
    bool track_on_hover_only_ = false;
};
