// The looks of the skinned button: the style numbers that choose a whole
// look (the pop-up menu's item looks among them) and which draw state a
// button paints in. Pure; any thread.
#pragma once

#include <cstdint>

struct SkinButtonStyle {
    static constexpr int32_t Rounded = 0;        // rounded rectangle filled by state
    static constexpr int32_t Boxed = 1;          // square box; white outline on hover; inverted when pressed
    static constexpr int32_t Tile = 2;           // picture, caption at the bottom, glassy overlay
    static constexpr int32_t AccentRow = 3;      // row, red accent bar when selected
    static constexpr int32_t Picture = 4;        // pictures only, one per state
    static constexpr int32_t BarRow = 5;         // row filled by hover, blue bar when selected
    static constexpr int32_t IconText = 6;       // picture at the left, caption after it
    static constexpr int32_t IconUnderText = 7;  // picture at the left, caption over it
};

struct MenuItemStyle {
    static constexpr int32_t Normal = 3641977;
    static constexpr int32_t Separator = 36419770;
    static constexpr int32_t Label = 36419772;
};

enum class ButtonDrawState : int32_t { Disabled = 0, Normal = 1, Hover = 2, Pressed = 3 };

// mouse_state: 0 pointer away, 1 over, 2 left button pressed on the button.
// The Picture style ignores the state and always paints as Disabled.
ButtonDrawState button_draw_state(int32_t style, bool disabled, int32_t mouse_state);
