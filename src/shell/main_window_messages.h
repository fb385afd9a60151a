// The main window's message handler (behind the tray and the close rule of
// main_window_procedure): closing hides the window while the tray icon
// shows, the caption menu button opens the main menu, and message 525
// applies a settings change; the user's first input loads the decoder's
// libraries. UI thread only.
#pragma once

#include <cstdint>

// Presses, the wheel and keys: the user may be about to play, so the
// decoder's libraries (kept out of the idle program) start loading.
bool hints_at_playing(uint32_t message);
// 1 = handled (the window's own handling is skipped), else 0; `result` is not written.
int32_t on_main_window_message(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t& result);
// The main window's handler: on_main_window_message, and at the window's
// first hint at playing, the decoder's libraries asked for.
void install_main_window_messages();
