// The caption buttons a skin window draws in its top right corner: which
// buttons a style asks for, where they sit, and how hover, press and release
// change them. Pure state over plain records; the window paints, fades and
// acts on what these functions report. UI thread only.
#pragma once

#include "framework/value_records.h"

#include <functional>
#include <optional>
#include <vector>

// The value is also the row of the button's pictures.
enum class CaptionButtonType : int32_t { Close = 1, Menu = 2, Restore = 3, Minimize = 4, Maximize = 6, Inert = 7 };

// Button states, also the column of the picture shown.
inline constexpr int32_t caption_normal = 1;
inline constexpr int32_t caption_hot = 2;
inline constexpr int32_t caption_pressed = 3;

struct CaptionButton {
    CaptionButtonType type = CaptionButtonType::Close;
    int32_t state = caption_normal;
    int32_t shown_state = caption_normal;  // what was on screen before the latest change
    Rect rect;                             // window coordinates
    int32_t hovered = 0;
    int32_t pressed = 0;                   // pressed here and never left since
    int32_t changed = 0;                   // state changed during the current message
    int32_t fade = 0;                      // percent of the shown state's picture still visible
};

// Style bit 2 gives Close, then Menu (bit 4), Minimize (8), Maximize (64)
// and Inert (128); without bit 2 there is no button at all.
std::vector<CaptionButton> caption_buttons_for_style(int32_t style);

// Edge to edge leftwards from `right`, tops at `top`, each the size of its
// normal picture (0 x 0 when the picture is missing).
using CaptionPictureSize = std::function<Size(CaptionButtonType)>;
void place_caption_buttons(std::vector<CaptionButton>& buttons, int32_t right, int32_t top,
                           const CaptionPictureSize& picture_size);

int32_t caption_buttons_width(const std::vector<CaptionButton>& buttons);
// Covers every button; zero without buttons.
Rect caption_buttons_rect(const std::vector<CaptionButton>& buttons, int32_t window_width);

enum class CaptionMessage : uint32_t { MouseMove = 512, LeftDown = 513, LeftUp = 514, MouseLeave = 675 };

struct CaptionMouseOutcome {
    std::optional<CaptionButtonType> clicked;  // the button whose action ran
    bool stopped = false;                      // the action ended the handling (the buttons may be gone)
    bool hand_cursor = false;                  // the pointer moves over the caption area
    std::vector<int32_t> repaint;              // 1-based numbers of buttons to fade to their new state
};

// Performs a clicked button's action; false when the handling must stop
// there, because the action closed the window and took its buttons.
using CaptionAction = std::function<bool(CaptionButtonType)>;

// Feeds one mouse message. `pointer_outside` is the window's caption pointer
// state: 1 once the buttons were reset after the pointer left the area.
// A click is a release on the button the press began on, never left since;
// its action runs at once, before the buttons after it in the list are
// handled, so the action sees them unchanged. Every change fades, a press too.
CaptionMouseOutcome caption_button_mouse(std::vector<CaptionButton>& buttons, const Rect& caption_area,
                                         int32_t& pointer_outside, Point point, CaptionMessage message,
                                         const CaptionAction& act = {});

// One 5 ms fade step: 8 percent less of the old picture. True when the fade
// has ended and the button shows its state alone.
bool step_caption_fade(CaptionButton& button);
