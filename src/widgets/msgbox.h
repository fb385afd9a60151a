// The skinned message box: a 378 x 186 frameless window with a dark title
// band, a close button, an icon picture, the message and one or two buttons.
// It beeps, stays on top and blocks its caller in a nested message loop until
// the user answers; every other window keeps running meanwhile (none is
// disabled), so handlers of the program may run before it returns, another
// message box among them, which closes this one instead of opening.
//
// Enter answers OK and Esc Cancel while the box has the keyboard focus. A box
// closed without an answer (the system's close, a second box) reports Cancel.
// A quit for an outer loop that arrives while the box is open ends that loop
// once the box has closed. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "framework/skin_window.h"
#include "widgets/marquee_label.h"
#include "widgets/picture_button.h"
#include "widgets/shape_widget.h"
#include "widgets/skin_button.h"
#include "widgets/spinning_cover.h"

// The message box's colours, which the program's other small dialogs share.
namespace message_box_colours {
inline constexpr ARGB band = 0xFF36373A;   // the title band
inline constexpr ARGB title = 0xB4FFFFFF;  // its text
inline constexpr ARGB ok = 0xFF1286B3;     // the OK button
inline constexpr ARGB cancel = 0xFF45484E;  // the Cancel button
}  // namespace message_box_colours

enum MessageBoxAnswer : int32_t { MessageBoxNone = 0, MessageBoxOk = 1, MessageBoxCancel = 2 };

// The icon numbers the callers use; each also names its picture ("\win\64.png")
// and its sound.
inline constexpr int32_t message_box_icon_hand = 16;
inline constexpr int32_t message_box_icon_exclamation = 48;
inline constexpr int32_t message_box_icon_asterisk = 64;

// The box's window and widgets, built anew each time a box opens.
struct MessageBoxParts {
    SkinWindow window;
    std::array<ShapeWidget, 2> lines;            // the title band: a bar and a rounded rectangle
    std::array<PictureButton, 5> image_buttons;  // the first is the close button
    std::array<MarqueeLabel, 2> labels;          // the title and the message
    std::array<SkinButton, 2> buttons;           // OK and Cancel
    SpinningCover icon;
};

extern std::unique_ptr<MessageBoxParts> message_box;  // the box open now or last; null before the first
extern int32_t message_box_open;    // 1 from the moment the box window exists until it starts closing
extern int32_t message_box_result;  // the answer, read after the box has closed

// Title and message are ANSI text. Icon 0 is 64; buttons 0 is 1, and only 2
// adds Cancel. Returns 1 OK, 2 Cancel, or 0 at once when a box was open
// already (that box is closed instead).
int32_t show_message_box(std::string_view title, std::string_view message, int32_t icon = 0, int32_t buttons = 0);
// Builds, shows and runs the box; returns when it has closed.
void run_message_box(std::string_view title, std::string_view message, int32_t icon, int32_t buttons);

// A hot key of the program's windows (not system-wide); false when refused.
bool register_hotkey(int32_t window, int32_t id, uint32_t key, uint32_t modifiers);
// The virtual key a WM_HOTKEY lParam carries in its high word.
int32_t hotkey_code_of(intptr_t lparam);

// The event callback of the close, OK and Cancel buttons: a click answers.
int32_t on_message_box_button(int32_t host, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4, int32_t a5);
// The box window's pre-hook: closing ends the nested loop; Enter and Esc
// (and the hot key 1024, for whoever registers it) answer.
int32_t on_message_box_message(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t& result);

// What sounds the box's beep, with the icon number; none by default.
void set_message_beep(std::function<void(int32_t icon)> beep);
