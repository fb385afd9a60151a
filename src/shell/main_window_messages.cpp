#include "shell/main_window_messages.h"

#include "platform/audio/ffmpeg_library.h"
#include "platform/window/messages.h"
#include "shell/main_window.h"
#include "shell/popup_menus.h"
#include "shell/settings_change.h"

namespace {

// What the window framework sends itself for the caption menu button.
constexpr uint32_t caption_menu_message = 4;

}  // namespace

// Not pointer moves: one comes unasked when the window maps under the pointer.
bool hints_at_playing(uint32_t message) {
    switch (message) {
        case platform::WM_LBUTTONDOWN:
        case platform::WM_RBUTTONDOWN:
        case platform::WM_MOUSEWHEEL:
        case platform::WM_KEYDOWN:
        case platform::WM_HOTKEY: return true;
        default: return false;
    }
}

int32_t on_main_window_message(int32_t, uint32_t message, uintptr_t wparam, intptr_t, intptr_t&) {
    switch (message) {
        case platform::WM_CLOSE: main_window.show(platform::SW_HIDE); return 1;
        case caption_menu_message: open_main_menu(); return 1;
        case settings_changed_message: return apply_settings_change(static_cast<int32_t>(wparam));
    }
    return 0;
}

void install_main_window_messages() {
    // The window's first hint asks for the decoder's libraries; a later one
    // would find them loading or loaded. The mark goes with the window's handler.
    set_main_window_message_handler([libraries_asked = false](int32_t window, uint32_t message, uintptr_t wparam,
                                                              intptr_t lparam, intptr_t& result) mutable {
        if (!libraries_asked && hints_at_playing(message)) libraries_asked = platform::load_ffmpeg_library_soon();
        return on_main_window_message(window, message, wparam, lparam, result);
    });
}
