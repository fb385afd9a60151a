// SkinButton: the toolkit's general push button, whose whole look is chosen
// by one style number (SkinButtonStyle, or a MenuItemStyle for the pop-up
// menu's items): two background colours and a selection colour, up to three
// state pictures and a caption, drawn by state (disabled, normal, hovered,
// pressed) and by a selected flag the owner sets to mark the current tab or
// row. It fires nothing of its own (clicks come through the base), shows
// the hand cursor over itself and has no timer: every change repaints at
// once. Focusable. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/image.h"
#include "framework/text_style.h"
#include "framework/value_records.h"
#include "framework/wide_text.h"
#include "widgets/button_draw_state.h"
#include "widgets/widget.h"

// What create takes beside the place and the caption; omitted values take
// the defaults of SkinButton.
struct SkinButtonLook {
    std::optional<FontSpec> font = std::nullopt;  // default: centred, size 14, opaque white
    int32_t style = SkinButtonStyle::Rounded;
    int32_t corner_radius = 0;
    std::optional<ARGB> base_colour = std::nullopt;
    std::optional<ARGB> selected_colour = std::nullopt;  // the row fill of a selected row button
    std::optional<ARGB> hover_colour = std::nullopt;
    std::string first_picture = {};  // picture-file bytes; empty: none
    std::string second_picture = {};
    std::string third_picture = {};
    int32_t wipe_direction = 0;  // paint_frame: 1 horizontal, 2 vertical
};

class SkinButton : public Widget {
public:
    static constexpr ARGB default_base_colour = 0xFEE64C66;
    static constexpr ARGB default_selected_colour = 0x0AFFFFFF;
    static constexpr ARGB default_hover_colour = 0xFEFBAF4F;

    // False, changing nothing, when attached already.
    bool create(Handle parent, const Rect& rect, const WideText& caption, const SkinButtonLook& look = {},
                bool visible = true, bool disabled = false);
    // Draws the whole button for its style; an unknown style draws nothing.
    virtual void draw_button(platform::Graphics& graphics, ButtonDrawState state, const TextStyle& caption_style,
                             const WideText& caption);
    // Setting stores the flag and invalidates.
    int32_t selected(std::optional<int32_t> set = std::nullopt);
    // The Tile style's glassy overlay at strength k.
    void draw_outline(platform::Graphics& graphics, float k, int32_t w, int32_t h);
    // The first picture is always replaced (empty bytes remove it); the
    // second only by bytes that are not empty. Invalidates.
    void set_images(std::string_view first_picture, std::string_view second_picture);
    // A colour of 0 keeps the old one. Invalidates.
    void set_colours(ARGB base_colour, ARGB hover_colour);
    // A style of 0 only reads; another stores it and invalidates.
    int32_t style(int32_t set = 0);
    // Setting builds a new caption style (no repaint). Returns its font_spec.
    FontSpec font(std::optional<FontSpec> set = std::nullopt);
    // One frame (progress 0-255) of a wipe between the Picture style's state
    // pictures. Nothing in the toolkit calls it.
    void paint_frame(platform::Graphics& graphics, int32_t progress, int32_t extra = 0) override;

    int32_t mouse_state() const { return mouse_state_; }  // 0 away, 1 over, 2 pressed

protected:
    void on_left_down(const MouseEvent&) override;
    void on_left_up(const MouseEvent&) override;
    void on_mouse_move(const MouseEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_destroy() override;
    void on_focus_lost(const FocusEvent&) override;
    void on_mouse_enter() override;
    void on_mouse_leave() override;

private:
    const Image* picture(int index) const { return state_images_[index].get(); }

    int32_t mouse_state_ = 0;
    std::array<TextStyle, 2> text_styles_;  // the first is the caption's
    ARGB base_colour_ = default_base_colour;
    ARGB selected_colour_ = default_selected_colour;
    ARGB hover_colour_ = default_hover_colour;
    int32_t style_ = SkinButtonStyle::Rounded;
    int32_t corner_radius_ = 0;
    std::array<ImagePtr, 3> state_images_;
    int32_t selected_ = 0;
    int32_t wipe_direction_ = 0;
    int32_t previous_mouse_state_ = 0;
};
