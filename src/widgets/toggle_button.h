// ToggleButton: a round option box with a caption, off or on in two colours.
// The press toggles it (a press released outside still counts); while the
// pointer is over it the ring previews the colour a click would give. It
// fires nothing of its own: the owner reads state() after a click.
// UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/text_style.h"
#include "framework/value_records.h"
#include "widgets/widget.h"

class ToggleButton : public Widget {
public:
    static constexpr ARGB default_off_colour = 0xFEE87352;  // orange red
    static constexpr ARGB default_on_colour = 0xFE1CBB9D;   // teal green

    // The caption is ANSI text. False when attached already.
    bool create(Handle parent, const Rect& rect, std::string_view caption, FontSpec font, int32_t state = 0,
                std::optional<ARGB> off_colour = std::nullopt, std::optional<ARGB> on_colour = std::nullopt,
                bool visible = true);
    // 0 off, 1 on; other values show as on but without the dot. Setting
    // shows the state's colour and invalidates.
    int32_t state(std::optional<int32_t> set = std::nullopt);
    ARGB current_colour() const { return current_colour_; }

protected:
    void on_mouse_enter() override;
    void on_left_down(const MouseEvent&) override;
    void on_left_up(const MouseEvent&) override;
    void on_mouse_leave() override;
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;

private:
    ARGB colour_of(int32_t state) const { return state == 0 ? off_colour_ : on_colour_; }
    void show_colour(ARGB colour);

    TextStyle text_style_;
    ARGB current_colour_ = 0;
    int32_t state_ = 0;
    ARGB off_colour_ = default_off_colour;
    ARGB on_colour_ = default_on_colour;
};
