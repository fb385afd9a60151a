#include "framework/caption_buttons.h"

#include "framework/depth_list.h"

#include <algorithm>

namespace {

void change_state(CaptionButton& b, int32_t state) {
    b.shown_state = b.state;
    b.state = state;
    b.changed = 1;
}

void reset_button(CaptionButton& b) {
    if (b.hovered || b.pressed) change_state(b, caption_normal);
    b.hovered = 0;
    b.pressed = 0;
}

}  // namespace

std::vector<CaptionButton> caption_buttons_for_style(int32_t style) {
    std::vector<CaptionButton> buttons;
    if (!(style & 2)) return buttons;
    const std::pair<int32_t, CaptionButtonType> order[] = {
        {2, CaptionButtonType::Close},      {4, CaptionButtonType::Menu}, {8, CaptionButtonType::Minimize},
        {64, CaptionButtonType::Maximize}, {128, CaptionButtonType::Inert},
    };
    for (const auto& [bit, type] : order)
        if (style & bit) {
            CaptionButton button;
            button.type = type;
            buttons.push_back(button);
        }
    return buttons;
}

void place_caption_buttons(std::vector<CaptionButton>& buttons, int32_t right, int32_t top,
                           const CaptionPictureSize& picture_size) {
    int32_t x = right;
    for (CaptionButton& b : buttons) {
        Size size = picture_size ? picture_size(b.type) : Size{};
        x -= size.w;
        b.rect = {x, top, size.w, size.h};
    }
}

int32_t caption_buttons_width(const std::vector<CaptionButton>& buttons) {
    int32_t width = 0;
    for (const CaptionButton& b : buttons) width += b.rect.w;
    return width;
}

Rect caption_buttons_rect(const std::vector<CaptionButton>& buttons, int32_t window_width) {
    if (buttons.empty()) return {};
    int32_t x = window_width;
    for (const CaptionButton& b : buttons) x = std::min(x, b.rect.x);
    return {x, buttons.front().rect.y, caption_buttons_width(buttons), buttons.front().rect.h};
}

CaptionMouseOutcome caption_button_mouse(std::vector<CaptionButton>& buttons, const Rect& caption_area,
                                         int32_t& pointer_outside, Point point, CaptionMessage message,
                                         const CaptionAction& act) {
    CaptionMouseOutcome outcome;
    if (message == CaptionMessage::MouseLeave) {
        for (CaptionButton& b : buttons) reset_button(b);
        pointer_outside = 1;
    } else if (!point_in_rect(caption_area, point)) {
        if (pointer_outside == 0)
            for (CaptionButton& b : buttons) reset_button(b);
        pointer_outside = 1;
    } else {
        pointer_outside = 0;
        outcome.hand_cursor = message == CaptionMessage::MouseMove;
        // By index: an action may empty the list, and then handling stops.
        for (size_t i = 0; i < buttons.size(); ++i) {
            CaptionButton& b = buttons[i];
            bool on = point_in_rect(b.rect, point);
            if (!on) {
                if (b.state != caption_normal) change_state(b, caption_normal);
                b.hovered = 0;
                b.pressed = 0;
                continue;
            }
            switch (message) {
            case CaptionMessage::MouseMove:
                if (b.state == caption_normal) {
                    change_state(b, caption_hot);
                    b.hovered = 1;
                    b.pressed = 0;
                }
                break;
            case CaptionMessage::LeftDown:
                if (b.state != caption_pressed) change_state(b, caption_pressed);
                b.hovered = 1;
                b.pressed = 1;
                break;
            case CaptionMessage::LeftUp:
                if (b.state != caption_hot) change_state(b, caption_hot);
                b.hovered = 1;
                if (b.pressed) {
                    b.pressed = 0;
                    outcome.clicked = b.type;
                    if (act && !act(b.type)) {
                        outcome.stopped = true;
                        return outcome;
                    }
                }
                break;
            case CaptionMessage::MouseLeave:
                break;
            }
        }
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        CaptionButton& b = buttons[i];
        if (!b.changed) continue;
        b.changed = 0;
        b.fade = 100;
        outcome.repaint.push_back(static_cast<int32_t>(i + 1));
    }
    return outcome;
}

bool step_caption_fade(CaptionButton& button) {
    button.fade = std::max(button.fade - 8, 0);
    if (button.fade > 0) return false;
    button.shown_state = button.state;
    return true;
}
