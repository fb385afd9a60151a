// The main window and the desktop objects that follow it: the window of
// class "windowsqk.win" (global `main_window`, its platform id `main_hwnd`),
// its tray icon and its taskbar button. create_main_window builds the window
// and its widget set at start and sets the song lists loading. UI thread
// only, except post_to_ui_after_main_window.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/skin_window.h"
#include "framework/taskbar_button.h"
#include "framework/tray_icon.h"

inline constexpr const char* main_window_class = "windowsqk.win";
inline constexpr int32_t main_window_width = 1010;
inline constexpr int32_t main_window_height = 630;

extern SkinWindow main_window;
extern int32_t main_hwnd;
extern TrayIcon tray_icon;
extern TaskbarButton taskbar_button;

// Opens the song-list database, reads the [Player] settings into the
// program's records, creates the 1010 x 630 window, builds its widget set,
// starts the song-list loader and shows the window.
void create_main_window();
// Back to before create_main_window: the window destroyed, main_hwnd 0, and
// work handed over waits again until the next create_main_window returns.
void destroy_main_window();

// Hands `work` to the UI thread's queue; any thread. Work handed over while
// create_main_window runs, or before it first ran, waits and is queued in
// order once it has returned, so no worker result meets a widget not built.
void post_to_ui_after_main_window(std::function<void()> work);

// The main window's procedure, in front of every other handling: the tray
// sees each message first; closing the window while no tray icon is shown
// (or before the message handler is installed) runs exit_player, since the
// tray panel holds the only other way out; the rest goes to the installed
// message handler.
int32_t main_window_procedure(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t& result);
// The main-window message handler behind the tray and the close rule.
void set_main_window_message_handler(MessageHook handler);

// What a second start asks for: the window restored, raised and focused.
void activate_main_window();
