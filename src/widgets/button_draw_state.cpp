#include "widgets/button_draw_state.h"

ButtonDrawState button_draw_state(int32_t style, bool disabled, int32_t mouse_state) {
    if (style == SkinButtonStyle::Picture || disabled) return ButtonDrawState::Disabled;
    if (mouse_state == 2) return ButtonDrawState::Pressed;
    if (mouse_state == 1) return ButtonDrawState::Hover;
    return ButtonDrawState::Normal;
}
